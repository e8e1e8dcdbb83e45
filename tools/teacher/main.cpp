// teacher: the console of the teacher's computer in a classroom of Tavolin
// pupils. It lists the pupils, their screens and grades, sends them messages
// and saves the session's results.

#include <QApplication>
#include <QMessageBox>

#include "classmodel.h"
#include "classroom/classroomsettings.h"
#include "platform/qttranslations.h"
#include "teacherlink.h"
#include "teacherwindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("teacher"));
    using namespace tavolin;
    installQtTranslations(&app);

    QString warning;
    const classroom::ClassroomSettings settings =
        classroom::ClassroomSettings::fromEnvironment(&warning);
    if (!warning.isEmpty()) qWarning("%s", qPrintable(warning));

    teacher::ClassModel model;
    teacher::TeacherLink link(settings);
    teacher::feedModel(&link, &model);

    teacher::TeacherWindow window(&model, &link);
    window.show();
    QString error;
    if (!link.start(&error)) {
        QMessageBox::critical(&window, window.windowTitle(),
                              QStringLiteral("Сеть недоступна: %1\nВозможно, консоль учителя уже "
                                             "запущена на этом компьютере.")
                                  .arg(error));
        return 1;
    }
    link.announce();
    return app.exec();
}
