/*
 * Wraps the std::string overload for QString, passing UTF-8 both ways.
 */
#include "ApplicationTitle.h"

#include "WindowText.h"

namespace kelvadrin {

QString application_title_for(const QString& program_path)
{
    return QString::fromStdString(application_title_for(program_path.toStdString()));
}

} // namespace kelvadrin
