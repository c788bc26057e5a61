// TMainForm: the program's single window. One class spread over files by concern:
// MainFormLayout.cpp (the controls at their designed places), MainForm.cpp (life cycle),
// MainFormBehaviour.cpp (resize, stay-on-top, keys, hints), MainFormJobs.cpp, MainFormFiles.cpp,
// MainFormDisplay.cpp, MainFormCompare.cpp, MainFormClipboard.cpp, MainFormSettings.cpp.
#pragma once

#include "CompareText.h"
#include "SizeFormat.h"

#include <QByteArray>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QMimeData;

namespace quorvel {

class TASLink;
class TDigestThread;
class TThreadCRC32;
class TThreadMD5;
class TThreadSHA1;
class TThreadSHA256;
class TThreadSHA512;
class TCaseEdit;
class TRadioGroup;
class TSpeedButton;
class TValidateEdit;

class TMainForm : public QWidget
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The window's designed client size (96 dpi) and the fixed margins of the layout.
    static constexpr int kDesignedClientWidth = 674;
    static constexpr int kDesignedClientHeight = 405;

    // Regions
    QWidget* PanelTop = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* PanelControl = nullptr;

    // Header
    QLabel* ImgLogo = nullptr;
    QLabel* LabelPrgName = nullptr;
    QLabel* LabelCopyR = nullptr;
    TASLink* ASLink = nullptr;
    QFrame* BevelTop = nullptr;
    TSpeedButton* BTN_Top = nullptr;

    // Algorithm column
    QLabel* LBL_Compare = nullptr;
    QCheckBox* CheckCRC32 = nullptr;
    QCheckBox* CheckMD5 = nullptr;
    QCheckBox* CheckSHA1 = nullptr;
    QCheckBox* CheckSHA256 = nullptr;
    QCheckBox* CheckSHA512 = nullptr;

    // Work area
    QLabel* ImgIco = nullptr;
    QLabel* LBL_File = nullptr;
    TCaseEdit* EditFileName = nullptr;
    TSpeedButton* BTN_OpenFileName = nullptr;
    QLabel* LabelFileInfo = nullptr;
    TSpeedButton* BTN_CopyAll = nullptr;
    QLabel* LBL_Drag = nullptr;
    QLabel* Label4 = nullptr;
    TCaseEdit* EditCRC32 = nullptr;
    TSpeedButton* BTN_CopyCRC32 = nullptr;
    QLabel* Label5 = nullptr;
    TCaseEdit* EditMD5 = nullptr;
    TSpeedButton* BTN_CopyMD5 = nullptr;
    QLabel* Label6 = nullptr;
    TCaseEdit* EditSHA1 = nullptr;
    TSpeedButton* BTN_CopySHA1 = nullptr;
    QLabel* Label10 = nullptr;
    TCaseEdit* EditSHA256 = nullptr;
    TSpeedButton* BTN_CopySHA256 = nullptr;
    QLabel* Label11 = nullptr;
    TCaseEdit* EditSHA512 = nullptr;
    TSpeedButton* BTN_CopySHA512 = nullptr;
    QLabel* Label12 = nullptr;
    TValidateEdit* EditCompare = nullptr;
    TSpeedButton* BTN_PasteCompare = nullptr;
    TRadioGroup* GRP_Groups = nullptr;
    QCheckBox* CHK_Maj = nullptr;
    QLabel* Image2 = nullptr;
    QCheckBox* CHK_Bold = nullptr;
    QLabel* Image1 = nullptr;
    TSpeedButton* BTN_Calculate = nullptr;
    TSpeedButton* BTN_Stop = nullptr;
    TSpeedButton* BTN_Close = nullptr;

    // Image lists: 0 grey, 1 green, 2 red logo (48 px); 0 pin lying (not on top), 1 pin pressed (on top).
    QList<QPixmap> ImageList1;
    QList<QPixmap> ImageList2;

    // The file on display, empty when none. Linux file names are bytes, and no QString holds a
    // name that is not valid UTF-8: the path stays in the system's bytes and is decoded only to show it.
    QByteArray CurrentFile;
    TSizeFormat SizeFormat;
    QString IniFilePath;
    // The settings values live process-wide in Settings (Settings.h).
    // True while the Ctrl key counts as held; kept by the key handlers, read by the copy commands.
    bool CtrlKeyDown = false;

    // Life cycle (MainForm.cpp)
    void FormCreate();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    void BTN_CloseClick();
    void SetInterfaceTexts();

    // Window behaviour (MainFormBehaviour.cpp)
    void FormResize();
    void ApplyStayOnTop();
    void BTN_TopClick();
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void FormKeyUp(int key, Qt::KeyboardModifiers modifiers);
    // The window's hint switch: every control's tooltip follows it.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show);

    // Job control (MainFormJobs.cpp)
    bool JobsIdle();
    void BTN_StopClick();
    void BTN_CalculateClick();
    void CheckCRC32Click();
    void CheckMD5Click();
    void CheckSHA1Click();
    void CheckSHA256Click();
    void CheckSHA512Click();
    void SetBusyControls();
    void SetIdleControls();
    void ClearResults();
    void StartCRC32(QByteArray fileName);
    void StartMD5(QByteArray fileName);
    void StartSHA1(QByteArray fileName);
    void StartSHA256(QByteArray fileName);
    void StartSHA512(QByteArray fileName);
    void CRC32Terminated(TDigestThread* worker);
    void MD5Terminated(TDigestThread* worker);
    void SHA1Terminated(TDigestThread* worker);
    void SHA256Terminated(TDigestThread* worker);
    void SHA512Terminated(TDigestThread* worker);
    // The running worker of each algorithm, empty when none; the workers free themselves.
    QPointer<TThreadCRC32> JobCRC32;
    QPointer<TThreadMD5> JobMD5;
    QPointer<TThreadSHA1> JobSHA1;
    QPointer<TThreadSHA256> JobSHA256;
    QPointer<TThreadSHA512> JobSHA512;
    // The Escape branch of FormKeyUp.
    void StopOnEscape();

    // File selection (MainFormFiles.cpp)
    void BTN_OpenFileNameClick();
    // Takes its own copy of the name: a handler inside its pump may replace CurrentFile.
    void ProcessFile(QByteArray fileName);
    // True while a file is being taken (dialog, drop, ProcessFile): its pumps let other handlers run,
    // and those must neither take another file nor close the window before the jobs exist.
    bool TakingFile() const { return takingFile_ > 0; }
    // The drop handler: takes the first local file of a drop, or beeps while busy. True when it
    // took a name into CurrentFile.
    bool TakeDroppedFiles(const QMimeData& drop);
    // The open dialog: returns the chosen path, empty when cancelled. Tests replace it.
    std::function<QString(const QString& startFolder)> ChooseFile;

    // Display options and results (MainFormDisplay.cpp)
    void GRP_GroupsClick();
    void CHK_MajClick();
    void CHK_BoldClick();
    void ShowJobError(TCaseEdit* field, uint16_t errorCode);
    void ApplyGrouping(TCaseEdit* field, int groupIndex);
    void ApplyCharCase(TCaseEdit* field, bool upperCase);
    void ApplyBold(TCaseEdit* field, bool bold);
    // The six fields that share the display options, in their order.
    QList<TCaseEdit*> DisplayFields() const;

    // Comparison (MainFormCompare.cpp)
    void EditCompareChange();
    void BTN_PasteCompareClick();
    void CompareWithReference(const QString& text);
    void CompareField(TCaseEdit* field, const QString& reference);
    void ResetCompareMarks();
    // The result field compared with references of that target's length.
    TCaseEdit* ResultFieldOf(TCompareTarget target) const;
    // Before the jobs of a newly taken file: a reference the lists gave for the previous file goes, and
    // when the field is empty (and DETECT allows) the file's folder is searched for a published digest.
    void PrepareReference(const QByteArray& fileName);
    // The field's tooltip and accessible description: where its reference came from, or why not.
    void SetReferenceNote(const QString& note);
    // Wires the reference field's paste filter and its notes.
    void WireReferenceField();

    // Clipboard (MainFormClipboard.cpp)
    void BTN_CopyCRC32Click();
    void BTN_CopyMD5Click();
    void BTN_CopySHA1Click();
    void BTN_CopySHA256Click();
    void BTN_CopySHA512Click();
    void BTN_CopyAllClick();
    void CopyField(TCaseEdit* field);

    // Settings (MainFormSettings.cpp)
    void LoadSettings();
    void ApplySettings();
    void SaveSettings();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Layout (MainFormLayout.cpp)
    void BuildLayout();
    void BuildHeader();
    void BuildAlgorithmColumn();
    void BuildWorkArea();
    void LoadArtwork();
    void WireHandlers();
    void CenterOnScreen();
    // Makes the algorithm names end short of the colons, in a smaller font where the desktop's is wider.
    void FitAlgorithmNames();
    // Docks the three panels to the client area, as their alignment says.
    void DockPanels();

    // True when a key event reaching watched is its first delivery inside this window.
    bool IsFirstKeyDelivery(QObject* watched) const;

    // Sets a field's verdict (tooltip, accessible description) and announces it when it changed.
    void ShowVerdict(QWidget* widget, const QString& verdict);
    // The paste button's and the field's published-form parse; records a pasted line's name.
    std::optional<QString> TakePublishedForm(const QString& clipboardText);
    void NotePastedName();

    // The reference came from a checksum list and nobody changed it since.
    bool referenceFromList_ = false;
    // The note says something about a checksum list (a source or a conflict) for the file on display.
    bool noteFromList_ = false;
    // The file a pasted checksum line named, when it named one.
    std::optional<QByteArray> pastedName_;
    bool showHint_ = true;
    // Nesting depth of the handlers that take a file (see TakingFile).
    int takingFile_ = 0;
};

} // namespace quorvel
