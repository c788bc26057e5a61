// The translation layer: language choice, catalogue lookup beside the program, texts and windows.
#include "Translation.h"

#include "Feedback.h"
#include "TestCatalogues.h"
#include "WidgetApplication.h"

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

TEST(CandidateLanguages, OrderOfPreference)
{
    struct Case
    {
        QStringList arguments;
        LanguageVariables variables; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        const char* locale;
        QStringList expected;
    };
    const QString program = QStringLiteral("/opt/quorvel/quorvel");
    const Case cases[] = {
        // "/xx" stands alone, whatever the environment says.
        {{program, "/en"}, {"de:es", "it_IT.UTF-8", "", "fr_FR.UTF-8"}, "de_DE", {"en"}},
        {{program, "/EN"}, {}, "", {"en"}},
        {{program, "-style", "fusion", "/es"}, {}, "", {"es"}},
        {{program, "/eng"}, {"", "", "", "fr_FR.UTF-8"}, "de_DE", {"fr_FR"}},
        {{program, "/e1"}, {"", "", "", "fr_FR.UTF-8"}, "de_DE", {"fr_FR"}},
        {{program, "en"}, {"", "", "", "fr_FR.UTF-8"}, "de_DE", {"fr_FR"}},
        {{"/en"}, {"", "", "", "fr_FR.UTF-8"}, "de_DE", {"fr_FR"}}, // the program's own name is no argument
        // LC_ALL, then LC_MESSAGES, then LANG, each up to its first "."; an empty one does not count.
        {{program}, {"", "pt_BR.UTF-8", "de_DE.UTF-8", "it_IT.UTF-8"}, "es_ES", {"pt_BR"}},
        {{program}, {"", "", "de_DE.UTF-8", "it_IT.UTF-8"}, "es_ES", {"de_DE"}},
        {{program}, {"", "", "", "pt_BR.ISO-8859-1.x"}, "de_DE", {"pt_BR"}},
        {{program}, {"", "", "", "de_DE@euro"}, "it_IT", {"de_DE@euro"}},
        {{program}, {"", "", "", ".UTF-8"}, "it_IT", {"it_IT"}},
        {{program}, {}, "it_IT", {"it_IT"}},
        {{program}, {}, "", {"C"}},
        // LANGUAGE, when set under a real locale, is the whole list: every entry in order, none repeated.
        {{program}, {"de_AT:de:en", "", "", "fr_FR.UTF-8"}, "", {"de_AT", "de", "en"}},
        {{program}, {"::en_GB.UTF-8:en_GB:", "", "", "de_DE.UTF-8"}, "", {"en_GB"}},
        {{program}, {"en", "", "", "C.UTF-8"}, "", {"en"}},
        // The C locale keeps gettext programs untranslated: LANGUAGE is not read there.
        {{program}, {"en", "", "", "C"}, "", {"C"}},
        {{program}, {"en", "POSIX", "", "de_DE.UTF-8"}, "", {"POSIX"}},
        {{program}, {"en", "", "", ""}, "", {"C"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CandidateLanguages(c.arguments, c.variables, QString::fromLatin1(c.locale)), c.expected)
            << c.arguments.join(' ').toStdString() << " LANGUAGE=" << c.variables.language.toStdString()
            << " LC_ALL=" << c.variables.lcAll.toStdString() << " LANG=" << c.variables.lang.toStdString();
    }
}

TEST(IsDesignLanguage, FrenchInAnyCountry)
{
    for (const char* french : {"fr", "FR", "fr_CA", "fr_FR@euro", "fr-BE"}) {
        EXPECT_TRUE(IsDesignLanguage(QString::fromLatin1(french))) << french;
    }
    for (const char* other : {"", "f", "en", "fur", "fy_NL", "C"}) {
        EXPECT_FALSE(IsDesignLanguage(QString::fromLatin1(other))) << other;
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

    // Where an installed copy keeps its catalogues, for a program in folder_/bin.
    QString SharedCataloguePath(const QString& language) const
    {
        return folder_.filePath(QStringLiteral("share/locale/%1/LC_MESSAGES/quorvel.mo").arg(language));
    }
    QString BinFolder() const { return folder_.filePath(QStringLiteral("bin")); }

    bool Start(const QString& languageArgument)
    {
        return StartTranslation({QStringLiteral("quorvel"), languageArgument}, folder_.path());
    }

    // Starts as the program in appDirectory would with LANGUAGE set under a German locale.
    bool StartWithLanguageList(const char* language, const QString& appDirectory)
    {
        return StartTranslation({QStringLiteral("quorvel")},
                                {QString::fromLatin1(language), {}, {}, QStringLiteral("de_DE.UTF-8")},
                                appDirectory);
    }

    static QByteArray Entry(const char* french, const char* translated)
    {
        return "msgid \"" + QByteArray(french) + "\"\nmsgstr \"" + QByteArray(translated) + "\"\n";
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

TEST_F(TranslationTest, BesideTheProgramFirstThenTheInstalledShare)
{
    QDir().mkpath(BinFolder());
    EXPECT_EQ(FindCatalogue(BinFolder(), "de_AT"), QString());
    ASSERT_EQ(CompileCatalogue(PoHeader(), SharedCataloguePath("de")), QString());
    QString found;
    // The path is clean: <prefix>/share, not <prefix>/bin/../share.
    EXPECT_EQ(FindCatalogue(BinFolder(), "de_AT", &found), QDir::cleanPath(SharedCataloguePath("de")));
    EXPECT_EQ(found, QStringLiteral("de"));
    ASSERT_EQ(CompileCatalogue(PoHeader(), SharedCataloguePath("de_AT")), QString());
    EXPECT_EQ(FindCatalogue(BinFolder(), "de_AT", &found), QDir::cleanPath(SharedCataloguePath("de_AT")));
    EXPECT_EQ(found, QStringLiteral("de_AT"));
    // A catalogue beside the program wins, even one of the language's first two letters only.
    const QString beside = QDir(BinFolder()).filePath("locale/de/LC_MESSAGES/default.mo");
    ASSERT_EQ(CompileCatalogue(PoHeader(), beside), QString());
    EXPECT_EQ(FindCatalogue(BinFolder(), "de_AT", &found), beside);
    EXPECT_EQ(found, QStringLiteral("de"));
    EXPECT_EQ(FindCatalogue(BinFolder(), "../../share/locale/de"), QString());
}

TEST_F(TranslationTest, LanguageListTakesTheFirstEntryWithACatalogueAndStopsAtFrench)
{
    QDir().mkpath(BinFolder());
    ASSERT_EQ(CompileCatalogue(PoHeader() + Entry("Quitter", "Quit"), SharedCataloguePath("en")), QString());
    ASSERT_EQ(CompileCatalogue(PoHeader() + Entry("Quitter", "Beenden"), SharedCataloguePath("de")),
              QString());
    const struct
    {
        const char* language;
        const char* catalogue; // the language of the catalogue in use, "" for none
        const char* quit;
    } cases[] = {
        {"es:en_GB:de", "en", "Quit"}, // es has none; en_GB falls back to en
        {"de_CH:en", "de", "Beenden"}, // de_CH to de
        {"fr_FR:en", "", "Quitter"},   // French wanted first: the texts as written
        {"es:it", "", "Quitter"},      // nothing listed has one: the locale (de_DE) is not tried
        {"", "de", "Beenden"},         // no list: the locale
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartWithLanguageList(c.language, BinFolder()), *c.catalogue != '\0') << c.language;
        EXPECT_EQ(CatalogueLanguage(), QString::fromLatin1(c.catalogue)) << c.language;
        EXPECT_EQ(TranslateText("Quitter"), QString::fromUtf8(c.quit)) << c.language;
    }
    StopTranslation();
    EXPECT_EQ(CatalogueLanguage(), QString());
    EXPECT_TRUE(feedback_.messages.isEmpty());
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

TEST_F(TranslationTest, TranslateComponentReachesEveryTextOfAWindow)
{
    if (!HaveWidgetApplication()) {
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
