/*
 * These tests cover QtFormView, which builds one Qt widget for each control a form describes and
 * routes user input back to the form. RecordingForm supplies the controls and records clicks by
 * control name, and view.Widget looks up a widget by that name. The tests check the built widgets
 * (class, parent, geometry, text, font and state) and the window's fixed frame. They also cover
 * colours, tab order and what accessibility reports. Further cases show control changes at once,
 * pass typing, clicks and Enter to the form, and close the window only at the form's request.
 */
#include "platform/qt/QtFormView.h"

#include "platform/qt/QtLook.h"
#include "platform/rules/ViewRules.h"
#include "tests/support/EnterCases.h"
#include "tests/support/RecordingForm.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using platform::qt::QtFormView;

namespace {

// Reads what each widget displays; only the four classes the form's visible controls map to are
// handled.
QString TextOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        return box->title();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    return qobject_cast<QPushButton*>(widget)->text();
}

// Gives the Qt class name expected for each control kind; Component has no widget, so it yields
// nullptr.
const char* ClassFor(platform::ControlKind kind) {
    switch (kind) {
    case platform::ControlKind::Label:
        return "QLabel";
    case platform::ControlKind::GroupBox:
        return "QGroupBox";
    case platform::ControlKind::Edit:
        return "QLineEdit";
    case platform::ControlKind::BitBtn:
        return "QPushButton";
    case platform::ControlKind::Component:
        break;
    }
    return nullptr;
}

class QtFormViewTest : public testing::Test {
protected:
    QWidget* W(const char* name) { return view.Widget(name); }
    QPushButton* Button(const char* name) { return qobject_cast<QPushButton*>(W(name)); }

    RecordingForm form;
    QtFormView view{form};
};

TEST_F(QtFormViewTest, BuildsEachControlAsDesigned) {
    // Naming the view after the form lets top-level controls, whose parent field is empty, be
    // checked against the form's name like any other parent.
    view.setObjectName(QString::fromStdString(form.Description().name));
    for (platform::Control* control : form.Controls()) {
        const platform::ControlDescription& expected = control->Description();
        SCOPED_TRACE(expected.name);
        QWidget* widget = W(expected.name.c_str());
        if (expected.kind == platform::ControlKind::Component) {
            EXPECT_EQ(widget, nullptr);
            continue;
        }
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->objectName().toStdString(), expected.name);
        EXPECT_STREQ(widget->metaObject()->className(), ClassFor(expected.kind));
        EXPECT_EQ(widget->parentWidget()->objectName().toStdString(),
                  expected.parent.empty() ? form.Description().name : expected.parent);
        EXPECT_EQ(widget->geometry(),
                  QRect(expected.left, expected.top, expected.width, expected.height));
        // Multi-line captions are shown with "\n" between lines; every widget uses CjkFamily,
        // while size, bold and underline come from EffectiveFont.
        EXPECT_EQ(TextOf(widget).toStdString(), platform::DisplayText(expected.text, "\n"));
        const platform::Font font = platform::EffectiveFont(form, expected);
        EXPECT_EQ(widget->font().family(), platform::qt::CjkFamily);
        EXPECT_EQ(widget->font().pixelSize(), font.pixelSize);
        EXPECT_EQ(widget->font().bold(), font.bold);
        EXPECT_EQ(widget->font().underline(), font.underline);
        EXPECT_EQ(widget->isEnabled(), expected.enabled);
        EXPECT_EQ(widget->isHidden(), !expected.visible);
    }
}

// Controls without a font of their own take their parent's: the buttons of the server group
// are drawn in its title font.
TEST_F(QtFormViewTest, AControlWithoutAFontOfItsOwnTakesItsParents) {
    for (platform::Control* control : form.Controls()) {
        const platform::ControlDescription& description = control->Description();
        // Components have no widget, and controls with their own font are covered by the test
        // above.
        if (description.kind == platform::ControlKind::Component || description.font)
            continue;
        SCOPED_TRACE(description.name);
        EXPECT_EQ(W(description.name.c_str())->font(),
                  W(description.name.c_str())->parentWidget()->font());
    }
}

TEST_F(QtFormViewTest, IsAFixedWindowWithOnlyAMinimiseBox) {
    EXPECT_EQ(view.windowTitle(), "筠栎软件安装程序");
    // Equal minimum and maximum sizes fix the window at 513 x 600; it is placed at (0, -4), and
    // only the minimise box is allowed.
    EXPECT_EQ(view.size(), QSize(513, 600));
    EXPECT_EQ(view.minimumSize(), view.maximumSize());
    EXPECT_EQ(view.pos(), QPoint(0, -4));
    const Qt::WindowFlags flags = view.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(view.windowIcon().isNull());
}

TEST_F(QtFormViewTest, NotesKeepTheirFourteenLinesAndColours) {
    auto* notes = qobject_cast<QLabel*>(W("Label4"));
    // The notes label keeps its 14 designed lines, wraps words, and has colours given as 0xRRGGBB.
    EXPECT_EQ(notes->text().split('\n').size(), 14);
    EXPECT_TRUE(notes->wordWrap());
    EXPECT_EQ(notes->palette().color(QPalette::Window), QColor(0xFFFF00));
    EXPECT_EQ(notes->palette().color(QPalette::WindowText), QColor(0xFF00FF));
    EXPECT_EQ(W("Label5")->palette().color(QPalette::WindowText), QColor(0xFF0000));
    EXPECT_EQ(Button("BitBtn2")->palette().color(QPalette::ButtonText), QColor(0x000080));
    EXPECT_EQ(W("Label3")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(qobject_cast<QLineEdit*>(W("Edit8"))->isReadOnly());
    EXPECT_FALSE(Button("BitBtn2")->icon().isNull());
    EXPECT_TRUE(Button("BitBtn5")->icon().isNull());
}

TEST_F(QtFormViewTest, TabOrderFollowsGroupsThenTheirChildren) {
    QStringList chain;
    // Walks the focus chain from the view round to itself, keeping only widgets Tab can reach:
    // group contents follow their group, and the link Label3 sits between buttons.
    for (QWidget* w = view.nextInFocusChain(); w != &view; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w->objectName();
    EXPECT_EQ(chain, QStringList({"Edit8", "Edit9", "BitBtn2", "BitBtn3", "BitBtn4", "Label3",
                                  "BitBtn5", "BitBtn6", "BitBtn1"}));
}

// Space opens the focused help link as a click does (Enter is in the table of enterCases).
TEST_F(QtFormViewTest, SpaceOnTheFocusedLinkOpensIt) {
    // The window must be active for the key to reach the focused label.
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    W("Label3")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(W("Label3"), Qt::Key_Space);
    EXPECT_EQ(form.clicks, std::vector<std::string>{"Label3"});
}

TEST_F(QtFormViewTest, TabReachesTheLinkWhichThenShowsAFocusRectangle) {
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    W("BitBtn2")->setFocus();
    // Grabbing the link before and after Tab moves focus to it shows a focus rectangle has been
    // drawn.
    const QImage unfocused = W("Label3")->grab().toImage();
    QTest::keyClick(W("BitBtn2"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), W("Label3"));
    EXPECT_NE(W("Label3")->grab().toImage(), unfocused);
}

// What Qt's accessibility tells the desktop's screen reader bridge about the window.
TEST_F(QtFormViewTest, TheWindowIsAFrameAndTheHelpLinkALinkThatCanBePressed) {
    view.show();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name).toStdString(), form.Description().caption);

    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(W("Label3"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name).toStdString(), "怎样设置固定IP地址？");
    EXPECT_TRUE(link->state().focusable);
    QAccessibleActionInterface* actions = link->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Pressing through the accessibility action must record a click just as a mouse click does.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(form.clicks, std::vector<std::string>{"Label3"});

    EXPECT_EQ(QAccessible::queryAccessibleInterface(W("Label4"))->role(), QAccessible::StaticText);
}

TEST_F(QtFormViewTest, ControlChangesShowAtOnce) {
    form.Get("BitBtn3").SetEnabled(true);
    form.Get("Edit9").SetCaption("D:\\setup\\zabo.bak");
    form.Get("Label1").SetCaption("192.168.1.20");
    EXPECT_TRUE(W("BitBtn3")->isEnabled());
    EXPECT_EQ(TextOf(W("Edit9")), "D:\\setup\\zabo.bak");
    EXPECT_EQ(TextOf(W("Label1")), "192.168.1.20");
    // Label1 takes its new caption but stays hidden, since setting a caption does not show a
    // control designed invisible.
    EXPECT_TRUE(W("Label1")->isHidden());
}

TEST_F(QtFormViewTest, TypingInAnEditUpdatesItsControl) {
    // Edit9 starts with its designed text zabo.bak, so the typed x is appended.
    QTest::keyClicks(W("Edit9"), "x");
    EXPECT_EQ(form.Get("Edit9").Caption(), "zabo.bakx");
}

TEST_F(QtFormViewTest, ButtonAndLabelClicksReachTheForm) {
    view.show();
    QTest::mouseClick(W("BitBtn2"), Qt::LeftButton);
    // The click on disabled BitBtn3 records nothing.
    QTest::mouseClick(W("BitBtn3"), Qt::LeftButton); // disabled
    QTest::mouseClick(W("Label3"), Qt::LeftButton);
    EXPECT_EQ(form.clicks, (std::vector<std::string>{"BitBtn2", "Label3"}));
}

TEST_F(QtFormViewTest, EnterActivatesTheDefaultButtonUnlessAButtonOrLinkHasTheFocus) {
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    for (const EnterCase& c : enterCases) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(c.title);
            SCOPED_TRACE(key == Qt::Key_Enter ? "keypad" : "return");
            // Each case starts clean: the old clicks are cleared, BitBtn1 is enabled as the case
            // says, and focus is cleared before the case's widget takes it. The key then goes to
            // that widget, or to the view when none has focus, and Return and keypad Enter must
            // both give the same clicks.
            form.clicks.clear();
            form.Get("BitBtn1").SetEnabled(c.exitEnabled);
            if (QWidget* focused = QApplication::focusWidget())
                focused->clearFocus();
            if (c.focus != nullptr)
                W(c.focus)->setFocus();
            QWidget* receiver = c.focus != nullptr ? W(c.focus) : &view;
            QTest::keyClick(receiver, key);
            EXPECT_EQ(form.clicks, c.clicks);
        }
    }
}

TEST_F(QtFormViewTest, ClosesOnlyWhenTheFormAsks) {
    view.show();
    // close() returns false and the window stays shown until RequestClose, after which it hides.
    EXPECT_FALSE(view.close());
    EXPECT_TRUE(view.isVisible());
    form.RequestClose();
    EXPECT_FALSE(view.isVisible());
}

} // namespace
