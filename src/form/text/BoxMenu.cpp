/*
 * Decides which commands of the context menu are usable from the undo history, the selection, the
 * text's size and the clipboard alone.
 */
#include "BoxMenu.h"

#include "TextModel.h"

namespace kelvadrin::text {

bool available(BoxCommand command, const TextModel& model, bool clipboard_holds_text) noexcept
{
    switch (command) {
    case BoxCommand::undo:
        return model.can_undo();
    case BoxCommand::redo:
        return model.can_redo();
    case BoxCommand::cut:
    case BoxCommand::copy:
    case BoxCommand::erase:
        return !model.selected().empty();
    case BoxCommand::paste:
        return clipboard_holds_text;
    case BoxCommand::select_all:
        return model.size() > 0;
    // Finding needs neither a selection nor any text.
    case BoxCommand::find:
        break;
    }
    return true;
}

} // namespace kelvadrin::text
