#include "ApplicationTitle.h"

namespace kelvadrin {

QString applicationTitleFor(const QString& programPath)
{
    const qsizetype slash = std::max(programPath.lastIndexOf(u'/'), programPath.lastIndexOf(u'\\'));
    QString name = programPath.mid(slash + 1);
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    return name.front() + name.mid(1).toLower();
}

} // namespace kelvadrin
