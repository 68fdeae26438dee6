#include "ApplicationTitle.h"

#include "application_title.h"

namespace kelvadrin {

QString applicationTitleFor(const QString& programPath)
{
    return QString::fromStdString(application_title_for(programPath.toStdString()));
}

} // namespace kelvadrin
