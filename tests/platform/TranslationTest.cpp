// The translation layer: language choice, catalogue lookup beside the program, texts and windows.
#include "Translation.h"

#include "Feedback.h"
#include "TestCatalogues.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

using test::CompileCatalogue;
using test::PoHeader;

TEST(ChooseLanguage, OrderOfPreference)
{
    struct Case
    {
        QStringList arguments;
        const char* lang;
        const char* locale;
        const char* expected;
    };
    const QString program = QStringLiteral("/opt/quorvel/quorvel");
    const Case cases[] = {
        {{program, "/en"}, "fr_FR.UTF-8", "de_DE", "en"},
        {{program, "/EN"}, "", "", "en"},
        {{program, "-style", "fusion", "/es"}, "", "", "es"},
        {{program, "/eng"}, "fr_FR.UTF-8", "de_DE", "fr_FR"},
        {{program, "/e1"}, "fr_FR.UTF-8", "de_DE", "fr_FR"},
        {{program, "en"}, "fr_FR.UTF-8", "de_DE", "fr_FR"},
        {{"/en"}, "fr_FR.UTF-8", "de_DE", "fr_FR"}, // the program's own name is no argument
        {{program}, "pt_BR.ISO-8859-1.x", "de_DE", "pt_BR"},
        {{program}, "de_DE@euro", "it_IT", "de_DE@euro"},
        {{program}, ".UTF-8", "it_IT", "it_IT"},
        {{program}, "", "it_IT", "it_IT"},
        {{program}, "", "", "C"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseLanguage(c.arguments, QString::fromLatin1(c.lang), QString::fromLatin1(c.locale)),
                  QString::fromLatin1(c.expected))
            << c.arguments.join(' ').toStdString() << " LANG=" << c.lang << " locale=" << c.locale;
    }
}

class TranslationTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    void TearDown() override { StopTranslation(); }

    QString CataloguePath(const QString& language) const
    {
        return folder_.filePath(QStringLiteral("locale/%1/LC_MESSAGES/default.mo").arg(language));
    }

    bool Start(const QString& languageArgument)
    {
        return StartTranslation({QStringLiteral("quorvel"), languageArgument}, folder_.path());
    }

    QTemporaryDir folder_;
    RecordingFeedback feedback_;
};

TEST_F(TranslationTest, FindsTheFullCodeThenItsFirstTwoLetters)
{
    const QString full = CataloguePath("pt_BR");
    const QString shortCode = CataloguePath("pt");
    ASSERT_EQ(CompileCatalogue(PoHeader(), shortCode), QString());
    EXPECT_EQ(FindCatalogue(folder_.path(), "pt_BR"), shortCode);
    ASSERT_EQ(CompileCatalogue(PoHeader(), full), QString());
    EXPECT_EQ(FindCatalogue(folder_.path(), "pt_BR"), full);
    EXPECT_EQ(FindCatalogue(folder_.path(), "de_DE"), QString());
    EXPECT_EQ(FindCatalogue(folder_.path(), "C"), QString());
    // A language taken from the environment never leads out of the locale folder.
    EXPECT_EQ(FindCatalogue(folder_.path() + "/locale/pt/LC_MESSAGES", "../../pt"), QString());
}

TEST_F(TranslationTest, CatalogueTranslatesTextsUntilStopped)
{
    ASSERT_EQ(CompileCatalogue(PoHeader() + "msgid \"Quitter\"\nmsgstr \"Quit\"\n", CataloguePath("en")),
              QString());
    EXPECT_EQ(TranslateText("Quitter"), QStringLiteral("Quitter"));
    ASSERT_TRUE(Start("/en"));
    EXPECT_EQ(TranslateText("Quitter"), QStringLiteral("Quit"));
    EXPECT_EQ(TranslateText("Arrêter"), QStringLiteral("Arrêter"));
    EXPECT_FALSE(Start("/xx")); // no catalogue for the new language: the old one goes too
    EXPECT_EQ(TranslateText("Quitter"), QStringLiteral("Quitter"));
    EXPECT_TRUE(feedback_.messages.isEmpty());
}

TEST_F(TranslationTest, UnusableCataloguesLeaveTheTextsFrench)
{
    ASSERT_EQ(CompileCatalogue(PoHeader("ISO-8859-1") + "msgid \"Quitter\"\nmsgstr \"Quit\"\n",
                               CataloguePath("en")),
              QString());
    EXPECT_FALSE(Start("/en"));
    ASSERT_EQ(feedback_.messages.size(), 1);
    EXPECT_TRUE(feedback_.messages[0].startsWith("Localization problem: "))
        << feedback_.messages[0].toStdString();
    EXPECT_EQ(TranslateText("Quitter"), QStringLiteral("Quitter"));

    QFile damaged(CataloguePath("de"));
    QDir().mkpath(QFileInfo(damaged).path());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\xde\x12\x04\x95 cut short");
    damaged.close();
    EXPECT_FALSE(Start("/de"));
    EXPECT_EQ(feedback_.messages.size(), 1); // a damaged file is simply not used
    EXPECT_EQ(TranslateText("Quitter"), QStringLiteral("Quitter"));
}

// Widgets need an application object; this binary has no main of its own, so the first widget test makes
// one on the offscreen platform and keeps it for the rest of the run.
bool EnsureWidgetApplication()
{
    if (QCoreApplication::instance() != nullptr) {
        return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives until the process ends
    return true;
}

TEST_F(TranslationTest, TranslateComponentReachesEveryTextOfAWindow)
{
    if (!EnsureWidgetApplication()) {
        GTEST_SKIP() << "another test made a non-widget application object";
    }
    ASSERT_EQ(CompileCatalogue(PoHeader() + "msgid \"Fenêtre\"\nmsgstr \"Window\"\n"
                                            "msgid \"Fichier :\"\nmsgstr \"File:\"\n"
                                            "msgid \"Quitter\"\nmsgstr \"Quit\"\n"
                                            "msgid \"Ferme la fenêtre\"\nmsgstr \"Closes the window\"\n"
                                            "msgid \"Groupes\"\nmsgstr \"Groups\"\n"
                                            "msgid \"Aucun\"\nmsgstr \"None\"\n"
                                            "msgid \"Majuscules\"\nmsgstr \"Upper case\"\n"
                                            "msgid \"Par 2\"\nmsgstr \"By 2\"\n",
                               CataloguePath("en")),
              QString());
    QWidget window;
    window.setWindowTitle("Fenêtre");
    auto* label = new QLabel("Fichier :", &window);
    auto* close = new QPushButton("Quitter", &window);
    close->setToolTip("Ferme la fenêtre");
    auto* groups = new QGroupBox("Groupes", &window);
    auto* none = new QRadioButton("Aucun", groups);
    auto* upper = new QCheckBox("Majuscules", &window);
    auto* combo = new QComboBox(&window);
    combo->addItems({"Par 2", "Par 4"});
    auto* untouched = new QLabel("Sans traduction", &window);

    TranslateComponent(&window); // no catalogue yet: nothing changes
    EXPECT_EQ(close->text(), QStringLiteral("Quitter"));

    ASSERT_TRUE(Start("/en"));
    TranslateComponent(&window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Window"));
    EXPECT_EQ(label->text(), QStringLiteral("File:"));
    EXPECT_EQ(close->text(), QStringLiteral("Quit"));
    EXPECT_EQ(close->toolTip(), QStringLiteral("Closes the window"));
    EXPECT_EQ(groups->title(), QStringLiteral("Groups"));
    EXPECT_EQ(none->text(), QStringLiteral("None"));
    EXPECT_EQ(upper->text(), QStringLiteral("Upper case"));
    EXPECT_EQ(combo->itemText(0), QStringLiteral("By 2"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Par 4"));
    EXPECT_EQ(untouched->text(), QStringLiteral("Sans traduction"));
}

} // namespace
} // namespace quorvel
