#include "ApplicationTitle.h"
#include "Unit1.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(kelvadrin::application_title_for(QApplication::applicationFilePath()));
    QApplication::setApplicationVersion(QStringLiteral(KELVADRIN_VERSION));
    QIcon icon; // each size drawn for itself
    for (const QString& file : QDir(QStringLiteral(":/icons")).entryList())
        icon.addFile(QStringLiteral(":/icons/") + file);
    QApplication::setWindowIcon(icon);
    // A script named here (the desktop's "Open with") opens as "Öffnen" would.
    QCommandLineParser arguments;
    arguments.addHelpOption();
    arguments.addVersionOption();
    arguments.addPositionalArgument(
        QStringLiteral("script"), QStringLiteral("The script to open."), QStringLiteral("[script]"));
    arguments.process(application);
    TForm1 Form1;
    Form1.show();
    if (!arguments.positionalArguments().isEmpty())
        Form1.open_when_shown(arguments.positionalArguments().constFirst());
    return QApplication::exec();
}
