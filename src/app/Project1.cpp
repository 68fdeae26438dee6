#include "ApplicationTitle.h"
#include "Unit1.h"
#include "kelvadrin_icon.xpm"

#include <QApplication>
#include <QPixmap>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(kelvadrin::application_title_for(QApplication::applicationFilePath()));
    QApplication::setWindowIcon(QPixmap(kelvadrin_icon));
    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
