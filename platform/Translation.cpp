// Language choice, catalogue lookup beside the executable, and translation of texts and windows.
#include "Translation.h"

#include "Feedback.h"
#include "MoCatalog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QWidget>
#include <memory>

namespace quorvel {
namespace {

// The catalogue in use; null while translation is off. Touched by the main thread only.
std::unique_ptr<MoCatalog>& ActiveCatalogue()
{
    static std::unique_ptr<MoCatalog> catalogue;
    return catalogue;
}

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

QString CataloguePath(const QString& appDirectory, const QString& language)
{
    return QDir(appDirectory).filePath(QStringLiteral("locale/%1/LC_MESSAGES/default.mo").arg(language));
}

template <typename Getter, typename Setter> void TranslateProperty(Getter get, Setter set)
{
    const QString text = get();
    if (!text.isEmpty()) {
        const QString translated = TranslateText(text);
        if (translated != text) {
            set(translated);
        }
    }
}

void TranslateWidget(QWidget* widget)
{
    TranslateProperty([&] { return widget->toolTip(); }, [&](const QString& t) { widget->setToolTip(t); });
    TranslateProperty([&] { return widget->statusTip(); },
                      [&](const QString& t) { widget->setStatusTip(t); });
    TranslateProperty([&] { return widget->whatsThis(); },
                      [&](const QString& t) { widget->setWhatsThis(t); });
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        TranslateProperty([&] { return label->text(); }, [&](const QString& t) { label->setText(t); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        TranslateProperty([&] { return button->text(); }, [&](const QString& t) { button->setText(t); });
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        TranslateProperty([&] { return group->title(); }, [&](const QString& t) { group->setTitle(t); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        for (int i = 0; i < combo->count(); ++i) {
            TranslateProperty([&] { return combo->itemText(i); },
                              [&](const QString& t) { combo->setItemText(i, t); });
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        TranslateProperty([&] { return edit->placeholderText(); },
                          [&](const QString& t) { edit->setPlaceholderText(t); });
    }
}

} // namespace

QString ChooseLanguage(const QStringList& arguments, const QString& langVariable, const QString& localeName)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.size() == 3 && argument[0] == u'/' && IsAsciiLetter(argument[1]) &&
            IsAsciiLetter(argument[2])) {
            return argument.mid(1).toLower();
        }
    }
    const QString fromLang = langVariable.section(u'.', 0, 0);
    if (!fromLang.isEmpty()) {
        return fromLang;
    }
    if (!localeName.isEmpty()) {
        return localeName;
    }
    return QStringLiteral("C");
}

QString FindCatalogue(const QString& appDirectory, const QString& language)
{
    if (language.isEmpty() || language.contains(u'/') || language == QLatin1String("..") ||
        language == QLatin1String(".")) {
        return {}; // LANG comes from outside: it must not walk out of the locale folder
    }
    for (const QString& candidate : {language, language.left(2)}) {
        const QString path = CataloguePath(appDirectory, candidate);
        if (QFileInfo(path).isFile()) {
            return path;
        }
    }
    return {};
}

bool StartTranslation(const QStringList& arguments, const QString& appDirectory)
{
    StopTranslation();
    const QString language =
        ChooseLanguage(arguments, qEnvironmentVariable("LANG"), QLocale::system().name());
    const QString path = FindCatalogue(appDirectory, language);
    if (path.isEmpty()) {
        return false;
    }
    auto catalogue = std::make_unique<MoCatalog>();
    switch (catalogue->Load(path)) {
    case MoCatalog::Status::Loaded:
        ActiveCatalogue() = std::move(catalogue);
        return true;
    case MoCatalog::Status::NotUtf8:
        // The language is chosen before the window exists: the box has no window to belong to.
        CurrentFeedback().ShowMessage(
            nullptr, QStringLiteral("Localization problem"),
            QStringLiteral("The translation catalogue %1 does not declare the UTF-8 character set; "
                           "translation is turned off.")
                .arg(QDir::toNativeSeparators(path)),
            Feedback::Icon::Error);
        return false;
    case MoCatalog::Status::Missing:
    case MoCatalog::Status::Damaged:
        break;
    }
    return false;
}

bool StartTranslation()
{
    return StartTranslation(QCoreApplication::arguments(), QCoreApplication::applicationDirPath());
}

void StopTranslation()
{
    ActiveCatalogue().reset();
}

QString TranslateText(const QString& text)
{
    const std::unique_ptr<MoCatalog>& catalogue = ActiveCatalogue();
    return catalogue ? catalogue->Translate(text) : text;
}

void TranslateComponent(QWidget* root)
{
    if (root == nullptr || !ActiveCatalogue()) {
        return;
    }
    TranslateProperty([&] { return root->windowTitle(); },
                      [&](const QString& t) { root->setWindowTitle(t); });
    TranslateWidget(root);
    for (QWidget* child : root->findChildren<QWidget*>()) {
        TranslateWidget(child);
    }
}

} // namespace quorvel
