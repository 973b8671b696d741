#include "ShellFixture.h"
#include "TestMain.h"

#include "app/BackSelectForm.h"
#include "app/ChangePasswordForm.h"
#include "app/InputMethod.h"
#include "app/ReloginForm.h"
#include "app/SrfForm.h"
#include "app/UserInfoForm.h"
#include "core/PasswordHash.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

QString storedHash(TestApp& t, const QString& name) {
    return t.scalar("select [操作密码] from [操作人员] where [操作人员]=:n", {{"n", name}}).toString();
}

} // namespace

class PasswordChangeTest : public QObject {
    Q_OBJECT
private slots:
    void refusalsWriteNothing_data() {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("new empty") << "7305"
                                   << ""
                                   << ""
                                   << "操作密码不能为空！"
                                   << "Edit2";
        QTest::newRow("new only spaces") << "7305"
                                         << "   "
                                         << "   "
                                         << "操作密码不能为空！"
                                         << "Edit2";
        QTest::newRow("old wrong") << "7306"
                                   << "neu"
                                   << "neu"
                                   << "您输入的原密码不正确，无法更改！"
                                   << "Edit1";
        QTest::newRow("old with a space") << "7305 "
                                          << "neu"
                                          << "neu"
                                          << "您输入的原密码不正确，无法更改！"
                                          << "Edit1";
        // The new password is checked first, before the old one.
        QTest::newRow("both wrong") << "x"
                                    << " "
                                    << " "
                                    << "操作密码不能为空！"
                                    << "Edit2";
        QTest::newRow("typed twice differently") << "7305"
                                                 << "neu1"
                                                 << "neu2"
                                                 << "两次输入的新密码不一致！"
                                                 << "Edit2";
        QTest::newRow("not typed again") << "7305"
                                         << "neu"
                                         << ""
                                         << "两次输入的新密码不一致！"
                                         << "Edit2";
        // Before the old password is tried (a slip costs no wrong password).
        QTest::newRow("different, old wrong") << "x"
                                              << "neu"
                                              << "new"
                                              << "两次输入的新密码不一致！"
                                              << "Edit2";
    }
    void refusalsWriteNothing() {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmed);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ShellApp a;
        const QString before = storedHash(a.t, "超级用户");
        TchangemmForm& w = *a.shell.changemm;
        w.prepare();
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.Edit1->setText(oldPassword);
        w.Edit2->setText(newPassword);
        w.Edit3->setText(confirmed);
        w.BitBtn1->click();
        QCOMPARE(a.t.messages.texts(), QStringList{message});
        QCOMPARE(a.t.messages.lastTitle(), QStringLiteral("提示信息"));
        QCOMPARE(storedHash(a.t, "超级用户"), before);
        QVERIFY(w.isVisible());
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
        if (focus == QLatin1String("Edit1")) QVERIFY(w.Edit1->text().isEmpty());
        if (message == QLatin1String("两次输入的新密码不一致！"))
            QVERIFY(w.Edit2->text().isEmpty() && w.Edit3->text().isEmpty());
        QCOMPARE(a.t.count("登录失败记录"), message.contains(QStringLiteral("原密码")) ? 1 : 0);
    }

    void theOldPasswordIsTriedLikeAnyOther() {
        ShellApp a;
        TchangemmForm& w = *a.shell.changemm;
        w.prepare();
        for (int i = 0; i < 6; ++i) {
            w.Edit1->setText("wrong");
            w.Edit2->setText("neu");
            w.Edit3->setText("neu");
            w.BitBtn1->click();
        }
        w.Edit1->setText("7305");
        w.Edit2->setText("neu");
        w.Edit3->setText("neu");
        w.BitBtn1->click();
        QCOMPARE(a.t.messages.lastText(), QStringLiteral("密码错误次数过多，请等待 1 秒后再试。"));
        QVERIFY(password::verify("7305", storedHash(a.t, "超级用户")));
    }

    void newPasswordStoredTrimmedAndOperatorStaysSignedIn() {
        ShellApp a;
        a.addOperator("王老师", "old");
        a.t.ctx->session.setOperator("王老师");
        const QString superBefore = storedHash(a.t, "超级用户");
        a.t.modal.then([](QDialog& d) {
            auto& w = static_cast<TchangemmForm&>(d);
            QCOMPARE(w.windowTitle(), QStringLiteral("更改密码"));
            QVERIFY(w.Edit1->text().isEmpty() && w.Edit2->text().isEmpty() && w.Edit3->text().isEmpty());
            QCOMPARE(w.Edit1->echoMode(), QLineEdit::Password);
            QCOMPARE(w.Edit3->echoMode(), QLineEdit::Password);
            QCOMPARE(w.Edit3->accessibleName(), QStringLiteral("确认新密码："));
            w.Edit1->setText("old");
            w.Edit2->setText("  neu 1  ");
            w.Edit3->setText("neu 1 ");
            w.BitBtn1->click();
            QVERIFY(!w.isVisible());
            QVERIFY(w.Edit1->text().isEmpty() && w.Edit2->text().isEmpty() && w.Edit3->text().isEmpty());
        });
        a.shell.main->ToolButton1Click();
        QCOMPARE(a.t.messages.texts(), QStringList{"密码已更改！"});
        QCOMPARE(a.t.messages.log[0].kind, QStringLiteral("info"));
        QVERIFY(password::verify("neu 1", storedHash(a.t, "王老师")));
        QVERIFY(!password::verify("  neu 1  ", storedHash(a.t, "王老师")));
        QCOMPARE(storedHash(a.t, "超级用户"), superBefore);
        QCOMPARE(a.t.ctx->session.operatorName(), QStringLiteral("王老师"));

        // The next re-login needs the new password, without the spaces.
        TreloginForm& r = *a.shell.relogin;
        r.prepare();
        r.ComboBox1->setCurrentIndex(r.ComboBox1->findText("王老师"));
        r.Edit1->setText("old");
        r.BitBtn1->click();
        QCOMPARE(a.t.messages.lastText(), QStringLiteral("您输入的密码不对，不能登录！"));
        r.Edit1->setText("neu 1");
        r.BitBtn1->click();
        QCOMPARE(a.t.messages.log.size(), 2);
    }

    void theBoxesAreEmptiedAtEveryShowing() {
        ShellApp a;
        TchangemmForm& w = *a.shell.changemm;
        w.Edit1->setText("left");
        w.Edit2->setText("over");
        w.Edit3->setText("over");
        a.shell.main->ToolButton1Click();
        QVERIFY(w.Edit1->text().isEmpty() && w.Edit2->text().isEmpty() && w.Edit3->text().isEmpty());
        QCOMPARE(a.t.modal.shown, QStringList{"TchangemmForm"});
    }
};
TAZUVE_TEST(PasswordChangeTest)

class KindergartenInfoTest : public QObject {
    Q_OBJECT
private slots:
    void closingSavesTrimmedAndRefreshesTitleAndStatusBar() {
        ShellApp a;
        a.t.dm.mainADOC.exec("update [用户信息] set [用户名称]='旧名',[联系地址]=NULL,[图片路径]='/x.png'");
        a.t.modal.then([](QDialog& d) {
            auto& w = static_cast<TuserinfoForm&>(d);
            QCOMPARE(w.windowTitle(), QStringLiteral("幼儿园信息设置"));
            QCOMPARE(w.Label6->text(), QStringLiteral("本软件用户信息"));
            QCOMPARE(w.Edit1->text(), QStringLiteral("旧名"));
            QCOMPARE(w.Edit2->text(), QString()); // NULL shows as empty
            w.Edit1->setText("  阳光幼儿园 ");
            w.Edit2->setText(" 花园路1号");
            w.Edit3->setText("0571-1234 ");
            w.Edit4->setText(" 张园长 ");
            w.Edit5->setText(" ygy@example.cn ");
            w.close();
        });
        a.shell.main->N8Click();
        QCOMPARE(a.t.modal.shown, QStringList{"TuserinfoForm"});
        const QueryResult r = a.t.dm.mainADOC.select("select * from [用户信息]");
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.rows[0].mid(0, 6), QList<QVariant>({"阳光幼儿园", "花园路1号", "0571-1234", "张园长",
                                                       "ygy@example.cn", "/x.png"}));
        QCOMPARE(a.t.ctx->session.kindergartenName(), QStringLiteral("阳光幼儿园"));
        QCOMPARE(a.shell.main->windowTitle(),
                 QStringLiteral("Vetrio幼儿园管理系统5.1版     用户名称：阳光幼儿园"));
        QCOMPARE(a.shell.main->panelText(2), QStringLiteral(" 本软件使用单位：阳光幼儿园"));
    }

    void untouchedBoxesAreWrittenBackAndEveryWayOutSaves() {
        ShellApp a;
        a.t.dm.mainADOC.exec("update [用户信息] set [用户名称]=' 带空格 ',[园长]='李'");
        // Esc is a way out too.
        a.t.modal.then([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
        a.shell.main->ToolButton3Click();
        QCOMPARE(a.t.scalar("select [用户名称] from [用户信息]").toString(), QStringLiteral("带空格"));
        QCOMPARE(a.t.scalar("select [园长] from [用户信息]").toString(), QStringLiteral("李"));
        QCOMPARE(a.shell.main->windowTitle(),
                 QStringLiteral("Vetrio幼儿园管理系统5.1版     用户名称：带空格"));
    }

    // A save the database refuses keeps the window open with what was typed; only a second
    // refusal offers to give the changes up.
    void refusedSaveKeepsTheWindowAndItsContents() {
        ShellApp a;
        a.t.dm.mainADOC.exec("update [用户信息] set [用户名称]='旧名'");
        a.t.dm.mainADOC.exec("create trigger no_info before update on [用户信息] begin "
                             "select raise(abort, 'disk I/O error'); end");
        TuserinfoForm& w = *a.shell.userinfo;
        QVERIFY(w.prepare());
        w.show();
        w.Edit1->setText("新名");
        w.close();
        QVERIFY(w.isVisible());
        QCOMPARE(w.Edit1->text(), QStringLiteral("新名"));
        QCOMPARE(a.t.messages.lastText(), QStringLiteral("disk I/O error"));
        QCOMPARE(a.t.ctx->session.kindergartenName(), QString());

        // Refused again: the operator keeps the window (Cancel) or gives the changes up (OK).
        a.t.messages.answers = {false, true};
        w.close();
        QVERIFY(w.isVisible());
        w.close();
        QVERIFY(!w.isVisible());
        QCOMPARE(a.t.scalar("select [用户名称] from [用户信息]").toString(), QStringLiteral("旧名"));

        // Once the file takes writes again, closing saves as always.
        a.t.dm.mainADOC.exec("drop trigger no_info");
        QVERIFY(w.prepare());
        w.show();
        w.Edit1->setText("新名");
        w.close();
        QVERIFY(!w.isVisible());
        QCOMPARE(a.t.scalar("select [用户名称] from [用户信息]").toString(), QStringLiteral("新名"));
    }

    void enterMovesToTheNextBox() {
        ShellApp a;
        TuserinfoForm& w = *a.shell.userinfo;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.Edit1->setFocus();
        QTest::keyClick(w.Edit1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.Edit2);
        QVERIFY(w.isVisible());
        QCOMPARE(w.Edit2->palette().color(QPalette::Base), QColor(0, 255, 255));
        QCOMPARE(w.Edit1->palette().color(QPalette::Text), QColor(Qt::black));
        w.hide();
    }
};
TAZUVE_TEST(KindergartenInfoTest)

class BackgroundTest : public QObject {
    Q_OBJECT
private slots:
    void placement_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("fits") << QSize(1024, 768) << QSize(800, 600) << QRect(56, 27, 378, 284);
        QTest::newRow("too big, not wider")
            << QSize(1024, 768) << QSize(1600, 900) << QRect(-44, 0, 604, 340);
        // 3000 / 1000 = 3 > 1024 / 718 = 1: full width, centred vertically.
        QTest::newRow("too big, wider") << QSize(1024, 768) << QSize(3000, 1000) << QRect(0, 84, 515, 171);
        QTest::newRow("same size") << QSize(1024, 768) << QSize(1024, 718) << QRect(0, 0, 484, 340);
        QTest::newRow("one pixel taller") << QSize(1024, 768) << QSize(1024, 719) << QRect(15, 0, 484, 340);
        // A window shorter than 50 must not divide by zero.
        QTest::newRow("tiny window") << QSize(10, 40) << QSize(5, 5) << QRect(87, 0, 340, 340);
    }
    void placement() {
        QFETCH(QSize, window);
        QFETCH(QSize, picture);
        QFETCH(QRect, expected);
        QCOMPARE(backgroundPreviewPlacement(window, picture), expected);
    }

    void chosenPictureAppliesOnlyOnOk() {
        ShellApp a;
        const QString file = a.t.folder() + "blue.png";
        QImage img(800, 600, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(file));
        a.shell.main->resize(1024, 768);
        TBackSelectForm& w = *a.shell.backSelect;
        QCOMPARE(w.windowTitle(), QStringLiteral("软件主界面背景图片选择"));
        QCOMPARE(w.Edit1->text(), QStringLiteral("450"));
        QCOMPARE(w.Edit2->text(), QStringLiteral("300"));

        // Choose, then cancel: nothing changes.
        a.t.files.answers = {file};
        a.t.modal.then([](QDialog& d) {
            auto& b = static_cast<TBackSelectForm&>(d);
            b.BitBtn3->click();
            b.BitBtn2->click();
        });
        a.shell.main->ToolButton2Click();
        QCOMPARE(a.t.files.lastDir, a.t.folder() + "背景图");
        QCOMPARE(w.Edit1->text(), QStringLiteral("800"));
        QCOMPARE(w.Edit2->text(), QStringLiteral("600"));
        QCOMPARE(w.Image1->geometry(), QRect(56, 27, 378, 284));
        QCOMPARE(w.BackgroundFile(), file);
        QVERIFY(a.shell.main->Image1->isBuiltIn());
        QCOMPARE(a.t.scalar("select [图片路径] from [用户信息]").toString(), QString());

        // A later OK without choosing again applies the earlier choice.
        a.t.modal.then([](QDialog& d) { static_cast<TBackSelectForm&>(d).BitBtn1->click(); });
        a.shell.main->ToolButton2Click();
        QVERIFY(!a.shell.main->Image1->isBuiltIn());
        QCOMPARE(a.shell.main->Image1->pixmap().size(), QSize(800, 600));
        QCOMPARE(a.t.scalar("select [图片路径] from [用户信息]").toString(), file);
        QVERIFY(a.t.messages.log.isEmpty());
    }

    void okBeforeAnyChoiceAndAnUnchosenDialogChangeNothing() {
        ShellApp a;
        TBackSelectForm& w = *a.shell.backSelect;
        w.show();
        w.BitBtn3->click(); // the file dialog cancelled
        QCOMPARE(w.Edit1->text(), QStringLiteral("450"));
        w.BitBtn1->click();
        QVERIFY(!w.isVisible());
        QVERIFY(a.shell.main->Image1->isBuiltIn());
        QCOMPARE(a.t.scalar("select [图片路径] from [用户信息]").toString(), QString());
    }

    void unreadablePictureIsRefusedAndTheEarlierChoiceStays() {
        ShellApp a;
        const QString good = a.t.folder() + "good.png", bad = a.t.folder() + "bad.gif";
        QImage img(100, 50, QImage::Format_RGB32);
        img.fill(Qt::green);
        QVERIFY(img.save(good));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("GIF? no");
        f.close();
        TBackSelectForm& w = *a.shell.backSelect;
        a.t.files.answers = {good, bad};
        w.BitBtn3->click();
        w.BitBtn3->click();
        QCOMPARE(a.t.messages.log.size(), 1);
        QCOMPARE(a.t.messages.lastTitle(), QStringLiteral("提示信息"));
        QVERIFY(a.t.messages.lastText().contains("bad.gif"));
        QCOMPARE(w.BackgroundFile(), good);
        QCOMPARE(w.Edit1->text(), QStringLiteral("100"));
    }

    void filterOffersTheFiveKindsFirstAll() {
        const QStringList kinds = TBackSelectForm::fileFilters().split(";;");
        QCOMPARE(kinds.size(), 5);
        QCOMPARE(kinds[0], QStringLiteral("*.bmp;*.dib;*.ico;*.jpg;*.gif (*.bmp *.dib *.ico *.jpg *.gif)"));
        QCOMPARE(kinds[1], QStringLiteral("*.bmp;*.dib (*.bmp *.dib)"));
    }
};
TAZUVE_TEST(BackgroundTest)

class InputMethodTest : public QObject {
    Q_OBJECT
private slots:
    void chooserSavesTheTrimmedChoiceOrEmpty() {
        ShellApp a;
        TsrfForm w(*a.t.ctx, {"pinyin", " rime "});
        QCOMPARE(w.windowTitle(), QStringLiteral("设置输入法"));
        QCOMPARE(w.ComboBox1->currentIndex(), -1);
        QCOMPARE(w.Label2->text(), QStringLiteral("注：软件重启后输入法设置生效！"));
        w.ComboBox1->setCurrentIndex(1);
        w.BitBtn1->click();
        QCOMPARE(a.t.ctx->settings.inputMethod(), QStringLiteral("rime"));
        QSettings ini(a.t.paths.settingsFile(), QSettings::IniFormat);
        QCOMPARE(ini.value("tazuvell/Input").toString(), QStringLiteral("rime"));

        // Cancel keeps the setting; OK with nothing chosen stores an empty value.
        w.ComboBox1->setCurrentIndex(0);
        w.BitBtn2->click();
        QCOMPARE(a.t.ctx->settings.inputMethod(), QStringLiteral("rime"));
        w.ComboBox1->setCurrentIndex(-1);
        w.BitBtn1->click();
        QSettings again(a.t.paths.settingsFile(), QSettings::IniFormat);
        QVERIFY(again.contains("tazuvell/Input"));
        QCOMPARE(again.value("tazuvell/Input").toString(), QString());
    }

    void listedFieldsSwitchOnFocus() {
        ShellApp a;
        QWidget other;
        other.setObjectName("TyesfsForm");
        auto* edit1 = new QLineEdit(&other);
        edit1->setObjectName("Edit1");
        auto* edit3 = new QLineEdit(&other);
        edit3->setObjectName("Edit3"); // a number box of that window: not listed
        auto* memo = new QPlainTextEdit(&other);
        memo->setObjectName("Memo1");
        QStringList switched;
        const auto record = [&](const QString& n) { switched << n; };

        a.t.ctx->settings.setInputMethod("pinyin");
        QList<QWidget*> windows = a.shell.windows();
        windows << &other;
        inputmethod::applyToWindows(windows, a.t.ctx->settings.inputMethod(), record);
        QCOMPARE(inputmethod::preferredInputMethod(a.shell.userinfo->Edit5), QStringLiteral("pinyin"));
        QCOMPARE(inputmethod::preferredInputMethod(memo), QStringLiteral("pinyin"));
        QCOMPARE(inputmethod::preferredInputMethod(edit3), QString());
        QCOMPARE(inputmethod::preferredInputMethod(a.shell.changemm->Edit1), QString()); // passwords never

        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        edit1->setFocus();
        edit3->setFocus();
        memo->setFocus();
        QCOMPARE(switched, QStringList({"pinyin", "pinyin"}));

        // An empty setting means no preference: nothing switches any more.
        inputmethod::applyToWindows(windows, QString(), record);
        switched.clear();
        edit1->setFocus();
        QVERIFY(switched.isEmpty());
        QCOMPARE(inputmethod::preferredInputMethod(a.shell.userinfo->Edit1), QString());
    }

    void platformListsAreRead() {
        const QString ibus = "language: Chinese\n"
                             "  libpinyin - Intelligent Pinyin\n"
                             "  rime - 中州韵\n"
                             "language: English\n"
                             "  xkb:us::eng - English (US)\n";
        QCOMPARE(inputmethod::parseIbusEngines(ibus), QStringList({"libpinyin", "rime", "xkb:us::eng"}));
        const QString profile = "[Groups/0]\nName=默认\nDefault Layout=us\n\n"
                                "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
                                "[Groups/0/Items/1]\nName=pinyin\nLayout=\n\n[GroupOrder]\n0=默认\n";
        QCOMPARE(inputmethod::parseFcitx5Profile(profile), QStringList({"keyboard-us", "pinyin"}));
        QVERIFY(inputmethod::parseIbusEngines(QString()).isEmpty());
    }
};
TAZUVE_TEST(InputMethodTest)

#include "tst_settings.moc"
