#include "ApplicationTitle.h"
#include "Unit1.h"
#include "kelvadrin_icon.xpm"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(kelvadrin::application_title_for(QApplication::applicationFilePath()));
    QApplication::setApplicationVersion(QStringLiteral(KELVADRIN_VERSION));
    QApplication::setWindowIcon(QPixmap(kelvadrin_icon));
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
