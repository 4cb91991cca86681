// The properties view: the settings a test keeps in its header, on five tabs.
#pragma once

#include <QPointer>
#include <QWidget>

#include <string>

#include "open_test.h"
#include "test_properties.h"

class QPushButton;
class QTabWidget;

namespace quorvel::builder {

class FrmAddFile;
class PropertiesAdvancedTab;
class PropertiesDependenciesTab;
class PropertiesFeaturesTab;
class PropertiesGeneralTab;
class PropertiesScoringTab;
struct DependencyOutcome;

class FrmProperties : public QWidget {
    Q_OBJECT
public:
    // The properties view of `test`; making it fills the dependency list
    // (doFillFileList).
    explicit FrmProperties(SharedTest test, QWidget* parent = nullptr);

    // Fills the view from record 1 of the test and sets the test's EncryptionActive
    // as the header says.
    void LoadProperties();
    // "Save": writes the view's settings into record 1, converting the test first
    // when the Encrypt option changed; the test's EncryptionActive then follows the
    // header the file holds. False (and reported) when the test could not be changed.
    bool SaveProperties();
    // The test the view works on.
    const std::string& testPath() const { return test_->Path; }
    // Whether Save would change the header the test holds now: a header never saved
    // always would. A test that cannot be read counts as changed; a view never loaded
    // shows nothing to save.
    bool hasUnsavedChanges() const;
    // Refills the dependency list from the test's info file.
    void doFillFileList();

    // The settings as the view shows them now.
    PropertiesValues shownValues() const;
    // The add view while it is open, else null.
    FrmAddFile* addFileView() const;

signals:
    // "Edit": the instructions editor is to open on `path` (the instructions box).
    void instructionsEditRequested(const QString& path);
    // Save has run, whether or not it could change the test: the test's encryption, as
    // its file holds it now, may differ from before.
    void saveAttempted();
    // The add view is to be shown (as a window of the frame, or of its own).
    void windowRequested(QWidget* view);

protected:
    // The close box, Done in the question editor or the program ending: settings that
    // Save would change are offered for saving first, with Yes, No and Cancel; Cancel,
    // or a save that fails, keeps the view open.
    void closeEvent(QCloseEvent* event) override;

private:
    void connectEvents();
    void setTabOrders();

    void showValues(const PropertiesValues& values);
    void showInstructionsToggled(bool on);
    void showAddFileView();
    void removeSelectedDependency();
    void showOutcome(const DependencyOutcome& outcome);

    QTabWidget* tabs_;
    PropertiesGeneralTab* generalTab_;
    PropertiesFeaturesTab* featuresTab_;
    PropertiesScoringTab* scoringTab_;
    PropertiesAdvancedTab* advancedTab_;
    PropertiesDependenciesTab* dependenciesTab_;
    QPushButton* saveButton_;

    QPointer<FrmAddFile> addFileView_;
    SharedTest test_;
    bool loaded_ = false;
};

}  // namespace quorvel::builder
