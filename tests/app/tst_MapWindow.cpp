// The map window with the mouse and keys: a drag reports ordered corners,
// typed corners set the rectangle, Escape cancels, a double click chooses a
// line.
#include "MapWindow.h"

#include <QLabel>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

using namespace kelvadrin;

namespace {

// A camp of four objects in the square from (0, 0) to (100, 100), a fifth
// one outside, an area around all and a sound; after "Start", two moved.
constexpr std::string_view camp = "rem camp\r\n"
                                  "Object.create Buildings/Bunker_A\r\n"
                                  "Object.absolutePosition 0/5/0\r\n"
                                  "Object.absolutePosition 100/5/0\r\n"
                                  "Object.create Vehicles/Jeep\r\n"
                                  "Object.absolutePosition 0/5/100\r\n"
                                  "Object.absolutePosition 100/5/100\r\n"
                                  "Object.absolutePosition 180/5/-40\r\n"
                                  "CombatArea.addAreaPoint -50/-60\r\n"
                                  "CombatArea.addAreaPoint 200/-60\r\n"
                                  "CombatArea.addAreaPoint 200/150\r\n"
                                  "CombatArea.addAreaPoint -50/150\r\n"
                                  "ObjectTemplate.position 50/0/50\r\n";

} // namespace

class TestMapWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MapWindow> window_;
    std::vector<CornerTexts> drawn_;
    std::vector<std::size_t> chosen_;

    QWidget* canvas() const { return window_->canvas(); }

    // Where a world point is on the canvas.
    QPoint at(double x, double z) const
    {
        // to_screen gives fractions of a pixel and the mouse takes whole ones, so a point can be
        // off by up to half a pixel each way.
        const map::ScreenPoint p = window_->model().viewport().to_screen({x, z});
        return QPointF(p.x, p.y).toPoint();
    }

    QString inside_text() const
    {
        // The label is found by the end of its text. While no label shows a count, the empty
        // string comes back, which the tests expect without an area.
        for (const QLabel* label : window_->findChildren<QLabel*>())
            if (label->text().endsWith(QStringLiteral("im Bereich")))
                return label->text();
        return {};
    }

private slots:
    void init()
    {
        // One test object serves all tests, so what the last one collected has to go.
        drawn_.clear();
        chosen_.clear();
        window_ = std::make_unique<MapWindow>();
        window_->set_decimal_separator(',');
        connect(window_.get(), &MapWindow::area_drawn, this,
            [this](const CornerTexts& corners) { drawn_.push_back(corners); });
        connect(window_.get(), &MapWindow::line_chosen, this,
            [this](std::size_t line) { chosen_.push_back(line); });
        window_->set_script(camp);
        // at() works from the viewport, so the window is on the screen before a test asks for
        // positions.
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup() { window_.reset(); }

    void drag_reports_ordered_corners_data()
    {
        QTest::addColumn<bool>("from_upper_right");
        QTest::newRow("from the lower left") << false;
        QTest::newRow("from the upper right") << true;
    }

    void drag_reports_ordered_corners()
    {
        QFETCH(bool, from_upper_right);
        // The rectangle from (-10, -10) to (110, 20) holds the objects at (0, 0) and (100, 0); the
        // two at z 100 and the one at (180, -40) lie outside.
        QPoint from = at(-10, -10);
        QPoint to = at(110, 20);
        if (from_upper_right)
            std::swap(from, to);
        QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas(), (from + to) / 2);
        QTest::mouseMove(canvas(), to);
        // The count has to be there during the drag, before the release reports the corners.
        QCOMPARE(inside_text(), QStringLiteral("2 Objekte im Bereich"));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
        QCOMPARE(drawn_.size(), std::size_t{1});
        // The lower left corner first, whichever the drag started from.
        const map::Viewport& view = window_->model().viewport();
        // Pixels count downwards and z upwards, so the low corner takes the smallest x and the
        // largest y.
        const map::WorldPoint low
            = view.to_world({double(std::min(from.x(), to.x())), double(std::max(from.y(), to.y()))});
        const map::WorldPoint high
            = view.to_world({double(std::max(from.x(), to.x())), double(std::min(from.y(), to.y()))});
        // The expected texts are worked out from the same whole pixels the mouse used; -10 and 20
        // themselves could miss by the rounding.
        QCOMPARE(drawn_.front(), map::corner_texts({low.x, low.z, high.x, high.z}, ','));
        QVERIFY(std::abs(low.x + 10) < 1 && std::abs(high.z - 20) < 1);
        QCOMPARE(inside_text(), QStringLiteral("2 Objekte im Bereich"));
    }

    void escape_cancels_a_drag()
    {
        QTest::mousePress(canvas(), Qt::LeftButton, {}, at(-10, -10));
        QTest::mouseMove(canvas(), at(110, 110));
        // Escape comes while the button is still down; the release that follows must neither
        // report corners nor leave an area.
        QTest::keyClick(canvas(), Qt::Key_Escape);
        QVERIFY(!window_->model().dragging());
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, at(110, 110));
        QVERIFY(drawn_.empty());
        QVERIFY(!window_->model().area());
    }

    void typed_corners_set_the_rectangle()
    {
        // The object at (100, 0) lies on the bound x 100 and counts. The sound at (50, 50) lies on
        // the bound z 50 but is not counted as an object.
        window_->set_corners({"-0,5", "-0,5", "100", "50"});
        QVERIFY(window_->model().area());
        QCOMPARE(inside_text(), QStringLiteral("2 Objekte im Bereich"));
        // One unreadable corner text removes the whole rectangle, not just that side, and the
        // count goes with it.
        window_->set_corners({"-0,5", "-0,5", "100", "1x"});
        QVERIFY(!window_->model().area());
        QCOMPARE(inside_text(), QString());
    }

    void double_click_chooses_an_objects_line()
    {
        // A click two pixels beside the object still hits it. Lines are counted from 0: "rem camp"
        // is 0 and the position 100/5/100 is 6.
        QTest::mouseDClick(canvas(), Qt::LeftButton, {}, at(100, 100) + QPoint(2, 1));
        QCOMPARE(chosen_, std::vector<std::size_t>{6});
        // No object is near (50, 25), so nothing may be added.
        QTest::mouseDClick(canvas(), Qt::LeftButton, {}, at(50, 25));
        QCOMPARE(chosen_.size(), std::size_t{1});
    }

    void wheel_zooms_about_the_pointer_and_home_shows_all()
    {
        const double fitted = window_->model().viewport().scale();
        const QPoint pointer = at(100, 0);
        // The world point under the pointer, kept to check below that zooming leaves it there.
        const map::WorldPoint held
            = window_->model().viewport().to_world({double(pointer.x()), double(pointer.y())});
        // 240 is two wheel notches of 120, and the scale is expected to grow by 1.25 for each:
        // 1.25 * 1.25 = 1.5625.
        QWheelEvent wheel(pointer, canvas()->mapToGlobal(pointer), {}, {0, 240}, Qt::NoButton, {},
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas(), &wheel);
        QCOMPARE(window_->model().viewport().scale(), fitted * 1.5625);
        const map::ScreenPoint now = window_->model().viewport().to_screen(held);
        QVERIFY(std::abs(now.x - pointer.x()) < 1e-6 && std::abs(now.y - pointer.y()) < 1e-6);
        QTest::keyClick(canvas(), Qt::Key_Home);
        QCOMPARE(window_->model().viewport().scale(), fitted);
    }

    // The turn's handle, dragged about the pivot (the area's centre), reports
    // the angle: in steps of 15 degrees with Shift. The preview follows the
    // drag, and Escape keeps the angle before.
    void dragging_the_handle_reports_the_angle()
    {
        std::vector<std::string> angles;
        connect(window_.get(), &MapWindow::angle_dragged, this,
            [&angles](const std::string& angle) { angles.push_back(angle); });
        // The middle of -10 and 110 is 50 on both axes, so the pivot falls on the sound, and four
        // of the five objects lie inside.
        window_->set_corners({"-10", "-10", "110", "110"});
        window_->set_turn(TurnTexts{"", std::nullopt});
        QVERIFY(window_->model().handle());
        QVERIFY(window_->model().preview().moves.empty());
        const QPoint pivot = at(50, 50);
        const map::ScreenPoint grip = *window_->model().handle();
        QTest::mousePress(canvas(), Qt::LeftButton, {}, QPointF(grip.x, grip.y).toPoint());
        QVERIFY(window_->model().turning());
        // 50 pixels right and 6 down is about 7 degrees past 90. Shift, held at the release, takes
        // 97 to the nearest step of 15, which is 90.
        const QPoint right_and_down = pivot + QPoint(50, 6);
        QTest::mouseMove(canvas(), right_and_down);
        // The four objects; the sound stands at the pivot.
        QCOMPARE(window_->model().preview().moves.size(), std::size_t{4});
        QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::ShiftModifier, right_and_down);
        QCOMPARE(angles, std::vector<std::string>{"90"});
        // The press took the handle, so the same drag must not have drawn a rectangle.
        QVERIFY(drawn_.empty());

        // Right of the pivot is the direction of the 90 degrees just set. The drag goes on towards
        // 180 and Escape drops it: no second report, and the angle stays at 90.
        QTest::mousePress(canvas(), Qt::LeftButton, {}, pivot + QPoint(50, 0));
        QTest::mouseMove(canvas(), pivot + QPoint(0, 50));
        QTest::keyClick(canvas(), Qt::Key_Escape);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, pivot + QPoint(0, 50));
        QCOMPARE(angles.size(), std::size_t{1});
        QCOMPARE(window_->model().angle(), std::optional<double>(90));
    }
};

QTEST_MAIN(TestMapWindow)
#include "tst_MapWindow.moc"
