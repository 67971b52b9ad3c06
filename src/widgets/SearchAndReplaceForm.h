#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui {
class TSearchAndReplaceForm;
}

// The small modeless dialog that asks for a search pattern, an optional
// replacement and three options. Its buttons only hand a request to the window
// that owns it; that window walks its names and asks SearchAndReplaceNames
// about each one.
class TSearchAndReplaceForm : public QDialog {
    Q_OBJECT
public:
    // The request bits the buttons send.
    enum : int {
        SearchRequest = 1,
        ReplaceRequest = 2,
        ReplaceAllRequest = 4,
        CloseRequest = 8,
        FromBeginningFlag = 16,
        OnlySelectedGroupFlag = 32,
    };
    using Callback = std::function<void(int request)>;
    // F1 opens the page of searching and replacing names.
    static constexpr qint32 HelpContext = 129;

    TSearchAndReplaceForm(QWidget *owner, Callback callback);
    // Empties the owner's variable, so that the owner makes a new dialog
    // next time.
    ~TSearchAndReplaceForm() override;

    QLabel *Label1;
    QLineEdit *SearchString;
    QLabel *Label2;
    QLineEdit *ReplaceString;
    QLabel *Label3;
    QCheckBox *CaseSensitiv;
    QCheckBox *FromBegining;
    QCheckBox *OnlySelectedGroup;
    QPushButton *Search;
    QPushButton *Replace;
    QPushButton *ReplaceAll;
    QPushButton *Close;

    Callback SearchCallback;
    // The owner's variable that holds this dialog, or null.
    TSearchAndReplaceForm **OwnerReference = nullptr;

    // Two stars in a row are refused: they would only multiply the ways of
    // matching.
    bool SearchTextValid() const;
    // A replacement must not bring in the group separator.
    bool ReplaceTextValid() const;

    void SearchClick();
    void ReplaceClick();
    void ReplaceAllClick();
    void CloseClick();
    void StringChange();
    // Escape and the window's close box act as the Close button.
    void reject() override;

private:
    std::unique_ptr<Ui::TSearchAndReplaceForm> m_ui;

    int Options() const;
    void Warn(const char *key);
    void SendReplace(int request);
};

// Whether the name matches the dialog's search pattern; with replaced given,
// also the new name built from the replacement pattern. A kept text (the
// separator of two-part names) stays untouched: the parts before and after its
// first occurrence are matched and replaced each on its own. Every call clears
// FromBegining, so the box applies to the first request after it was ticked.
bool SearchAndReplaceNames(TSearchAndReplaceForm &dialog, const QString &name, const QString &kept,
                           QString *replaced);
