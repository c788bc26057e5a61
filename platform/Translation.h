// The translation layer: texts pass through the catalogue of the chosen language, if one is installed.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace quorvel {

// The language code: a command-line argument "/" followed by two letters (lower-cased), else the LANG
// value up to its first ".", else the locale name (language_COUNTRY), else "C". arguments[0] is the program.
QString ChooseLanguage(const QStringList& arguments, const QString& langVariable, const QString& localeName);

// The catalogue for language beside the program: <appDirectory>/locale/<language>/LC_MESSAGES/default.mo,
// else the same with the language's first two letters; empty when neither file exists.
QString FindCatalogue(const QString& appDirectory, const QString& language);

// Picks the language and loads its catalogue, replacing any earlier one. A catalogue that is damaged is
// not used; one that does not declare UTF-8 is refused with a "Localization problem" message box and
// translation stays off. Returns whether a catalogue is now in use.
bool StartTranslation(const QStringList& arguments, const QString& appDirectory);
// The same from the running application: its arguments and folder, LANG and the system locale.
bool StartTranslation();
// Turns translation off: every text stays as designed (French).
void StopTranslation();

// The catalogue's translation of text, or text itself when there is none.
QString TranslateText(const QString& text);
// Passes every text of a window and its children through TranslateText: the window title, label and
// button texts, group box titles, combo box items, placeholders and tool, status and what's-this tips.
void TranslateComponent(QWidget* root);

} // namespace quorvel
