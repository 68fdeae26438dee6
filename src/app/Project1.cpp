#include "ApplicationTitle.h"
#include "Unit1.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace {

void name_the_program()
{
    QCoreApplication::setApplicationName(
        kelvadrin::application_title_for(QCoreApplication::applicationFilePath()));
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVADRIN_VERSION));
}

// A script named here (the desktop's "Open with") opens as "Öffnen" would,
// a folder as "Ordner öffnen…" would.
void describe_arguments(QCommandLineParser& arguments)
{
    arguments.addHelpOption();
    arguments.addVersionOption();
    arguments.addPositionalArgument(QStringLiteral("script"),
        QStringLiteral("The script to open, or a folder to open as a level."),
        QStringLiteral("[script | folder]"));
}

// Whether the program is only asked to describe itself, which needs no display.
bool only_describes_itself(int argc, char* argv[])
{
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (only_describes_itself(argc, argv)) {
        const QCoreApplication application(argc, argv);
        name_the_program();
        QCommandLineParser arguments;
        describe_arguments(arguments);
        arguments.process(application); // prints and ends the program
        return 0;
    }
    QApplication application(argc, argv);
    name_the_program();
    QIcon icon; // each size drawn for itself
    for (const QString& file : QDir(QStringLiteral(":/icons")).entryList())
        icon.addFile(QStringLiteral(":/icons/") + file);
    QApplication::setWindowIcon(icon);
    // Qt's own dialogs and buttons in the user's language, beside the form's German.
    QTranslator qt_texts;
    if (qt_texts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_texts);
    QCommandLineParser arguments;
    describe_arguments(arguments);
    arguments.process(application);
    TForm1 Form1;
    Form1.show();
    if (!arguments.positionalArguments().isEmpty())
        Form1.open_when_shown(arguments.positionalArguments().constFirst());
    return QApplication::exec();
}
