// The desktop's message box: it belongs to the window it speaks for, stays above it and is centred on it.
#include "Feedback.h"

#include "WidgetApplication.h"

#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct ShownBox
{
    QWidget* parent = nullptr;
    bool onTop = false;
    QPoint centre;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

// Shows a message for owner through the desktop feedback and notes the box as it stands once shown.
ShownBox ShowAndNote(QWidget* owner)
{
    ShownBox shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) { // not modal: noted as nothing, and closed all the same
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* other = qobject_cast<QMessageBox*>(window))
                    other->accept();
            return;
        }
        shown = {box->parentWidget(), box->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                 box->geometry().center(), box->text(), box->textFormat()};
        box->accept();
    });
    CurrentFeedback().ShowMessage(owner, QStringLiteral("Quorvel"),
                                  QStringLiteral("Impossible d'écrire dans /somewhere/Quorvel.ini"),
                                  Feedback::Icon::Error);
    return shown;
}

TEST(FeedbackTest, BoxBelongsToItsOwnerStaysAboveItAndIsCentredOnIt)
{
    if (!HaveWidgetApplication())
        GTEST_SKIP() << "another test made a non-widget application object";
    for (const bool pinned : {true, false}) {
        SCOPED_TRACE(pinned ? "owner pinned on top" : "owner not pinned");
        QWidget owner;
        owner.setWindowFlag(Qt::WindowStaysOnTopHint, pinned);
        owner.setGeometry(40, 60, 900, 400);
        owner.show();
        const ShownBox shown = ShowAndNote(&owner);
        EXPECT_EQ(shown.parent, &owner);
        EXPECT_EQ(shown.onTop, pinned);
        EXPECT_LE((shown.centre - owner.geometry().center()).manhattanLength(), 1);
        EXPECT_EQ(shown.text, QStringLiteral("Impossible d'écrire dans /somewhere/Quorvel.ini"));
        // A path in the message is shown as it stands, markup included.
        EXPECT_EQ(shown.format, Qt::PlainText);
    }
    // Before the window exists a box has no owner.
    EXPECT_EQ(ShowAndNote(nullptr).parent, nullptr);
}

} // namespace
} // namespace quorvel
