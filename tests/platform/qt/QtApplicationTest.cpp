/*
 * These tests check the Qt implementations of the platform: QtApplication's title, executable name
 * and run loop; QtMessageBoxes' message, error and yes/no boxes; QtShell opening a document named
 * relative to the current directory; and the glyph and program icons from QtArt. A modal box
 * blocks its caller, so each box test first queues a zero-delay QTimer. The timer's lambda runs
 * inside the box's own event loop, reads the active modal widget, and then closes it.
 */
#include "platform/qt/QtApplication.h"

#include "platform/qt/QtArt.h"
#include "platform/qt/QtMessageBoxes.h"
#include "platform/qt/QtShell.h"
#include "tests/platform/qt/TestApplication.h"
#include "tests/support/CurrentDirectoryKept.h"
#include "tests/support/RecordingForm.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(QtApplication, RunsTheWindowUntilTheFormClosesIt) {
    platform::QtApplication& application = TestApplication();
    application.SetTitle("筠栎软件安装程序");
    EXPECT_EQ(application.Title(), "筠栎软件安装程序");
    EXPECT_EQ(application.ExeName(), "C:\\setup\\launcher.exe");

    RecordingForm form;
    bool shown = false;
    // The timer fires once Run's event loop is going; it checks for a visible top-level window
    // with the title, then asks the form to close, which must end Run with 0.
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            shown |= window->isVisible() && window->windowTitle() == "筠栎软件安装程序";
        form.RequestClose();
    });
    EXPECT_EQ(application.Run(form), 0);
    EXPECT_TRUE(shown);
}

// Pairs a pointer to a MessageBoxes member with the icon that box must show, so one loop covers
// both kinds.
struct BoxCase {
    const char* title;
    void (platform::MessageBoxes::*show)(const std::string&);
    QMessageBox::Icon icon;
};

TEST(QtMessageBoxes, ShowTheTextUnderTheApplicationTitleWithOneOkButton) {
    const BoxCase cases[] = {
        {"message", &platform::MessageBoxes::ShowMessage, QMessageBox::NoIcon},
        {"error", &platform::MessageBoxes::ShowError, QMessageBox::Critical},
    };
    TestApplication().SetTitle("标题");
    platform::QtMessageBoxes boxes(TestApplication());
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.title);
        QString title, text;
        QMessageBox::Icon icon{};
        QMessageBox::StandardButtons buttons;
        bool modal = false;
        // Queued before the call because the box's loop blocks until accepted; ASSERT_NE returns
        // from the lambda only, leaving the box open if none was found.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            modal = box->isModal();
            box->accept();
        });
        (boxes.*c.show)("第一步成功完成！");
        EXPECT_EQ(title, "标题");
        EXPECT_EQ(text, "第一步成功完成！");
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(buttons, QMessageBox::Ok);
        EXPECT_TRUE(modal);
    }
}

// A question: no icon, 是 and 否 in the window's language, true only for 是.
TEST(QtMessageBoxes, AskWithYesAndNoInTheWindowsLanguage) {
    TestApplication().SetTitle("标题");
    platform::QtMessageBoxes boxes(TestApplication());
    // The box is shown twice, answering Yes and then No; AskYesNo must return true only for Yes,
    // and the button labels carry &Y and &N mnemonics.
    for (const QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No}) {
        QString title, text, yes, no;
        QMessageBox::Icon icon{};
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            yes = box->button(QMessageBox::Yes)->text();
            no = box->button(QMessageBox::No)->text();
            box->button(answer)->click();
        });
        EXPECT_EQ(boxes.AskYesNo("现在打开设置固定IP地址的说明吗？"), answer == QMessageBox::Yes);
        EXPECT_EQ(title, "标题");
        EXPECT_EQ(text, "现在打开设置固定IP地址的说明吗？");
        EXPECT_EQ(icon, QMessageBox::NoIcon);
        EXPECT_EQ(yes, "是(&Y)");
        EXPECT_EQ(no, "否(&N)");
    }
}

// setUrlHandler calls the handler by slot name, so Open must be a slot and the class needs moc,
// hence the generated include at the end.
class UrlRecorder : public QObject {
    Q_OBJECT
public slots:
    void Open(const QUrl& url) { opened.push_back(url); }

public:
    std::vector<QUrl> opened;
};

TEST(QtShell, OpensTheDocumentFromTheCurrentDirectory) {
    testing_support::TempDir directory;
    // The current directory moves to the temporary one for this test and is restored when kept
    // goes out of scope.
    const testing_support::CurrentDirectoryKept kept;
    std::filesystem::current_path(directory.Path());
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "Open");

    platform::QtShell().OpenDocument("设置固定IP地址.mht");

    // Removed before the assertions so a failing ASSERT cannot return with the handler still
    // installed; the relative name must come back as a file URL under that directory.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(recorder.opened.size(), 1u);
    EXPECT_EQ(recorder.opened[0].toLocalFile().toStdString(),
              (directory / "设置固定IP地址.mht").string());
}

TEST(QtArt, GlyphsDrawTheirBottomLeftColourTransparent) {
    for (platform::Glyph glyph : {platform::Glyph::PurpleBook, platform::Glyph::ComputerWithCable,
                                  platform::Glyph::FloppyDisk, platform::Glyph::PowerSymbol}) {
        // At 16 x 16, the bottom-left pixel (0, 15) must be fully transparent and more than 20
        // pixels fully opaque, so the glyph is neither blank nor background-filled.
        const QImage image = platform::qt::GlyphIcon(glyph).pixmap(16, 16).toImage();
        ASSERT_EQ(image.size(), QSize(16, 16));
        EXPECT_EQ(qAlpha(image.pixel(0, 15)), 0);
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                opaque += qAlpha(image.pixel(x, y)) == 255;
        EXPECT_GT(opaque, 20);
    }
    EXPECT_TRUE(platform::qt::GlyphIcon(platform::Glyph::None).isNull());
    EXPECT_EQ(platform::qt::ProgramIcon().availableSizes().size(), 5);
}

// On a screen scaled by two the glyph is its own 32-pixel drawing, not the 16-pixel one
// stretched: the power symbol's ring is drawn anew, so some 2 x 2 block is not one colour.
TEST(QtArt, GlyphsAtTwiceTheScaleAreDrawnAtThatSize) {
    const QIcon icon = platform::qt::GlyphIcon(platform::Glyph::PowerSymbol);
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    // A device pixel ratio of 2.0 yields a 32 x 32 image; comparing each 2 x 2 block's top-left
    // pixel with its right and lower neighbours finds whether any block has two colours, which a
    // stretched 16-pixel drawing never has.
    const QImage image = icon.pixmap(QSize(16, 16), 2.0).toImage();
    ASSERT_EQ(image.size(), QSize(32, 32));
    bool drawnAnew = false;
    for (int y = 0; y < 32; y += 2)
        for (int x = 0; x < 32; x += 2)
            drawnAnew = drawnAnew || image.pixel(x, y) != image.pixel(x + 1, y) ||
                        image.pixel(x, y) != image.pixel(x, y + 1);
    EXPECT_TRUE(drawnAnew);
}

} // namespace

#include "QtApplicationTest.moc"
