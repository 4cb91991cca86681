// The instructions screen: the test's instructions text, then "BEGIN TEST".
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

namespace quorvel::presenter {

class FrmInstructions : public QDialog {
    Q_OBJECT
public:
    explicit FrmInstructions(QWidget* parent = nullptr);

    // Empties the text, then shows the whole file as stored (Windows-1252 text,
    // nothing deciphered). False when the file cannot be read; the text stays empty.
    bool loadInstructions(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    // "BEGIN TEST" is the only way out.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPlainTextEdit* text1_;
};

}  // namespace quorvel::presenter
