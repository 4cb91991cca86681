/*
 * Builds the properties view for one shared test: five tabs and a Save button. LoadProperties
 * reads record 1 into the tabs and sets the test's encryption flag. SaveProperties reads the tabs
 * back and writes them, and closeEvent uses hasUnsavedChanges to offer saving first.
 * doFillFileList fills the dependencies tab from the test's info file. Each add, removal or
 * instructions toggle reports through showOutcome, which refills the list when it changed. The
 * add-file view is made once for each properties view and closes when that view is destroyed.
 */
#include "frm_properties.h"

#include <algorithm>

#include <QCloseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dependencies.h"
#include "form_parts.h"
#include "frm_add_file.h"
#include "properties_changes.h"
#include "properties_tabs.h"
#include "question_editor.h"  // kWriteDeniedMessage
#include "services.h"
#include "text_conversion.h"
#include "twips.h"

namespace quorvel::builder {

namespace {

// The view's fixed size in twips, converted with ui::Px in the constructor.
constexpr int kViewWidth = 7800, kViewHeight = 7320;  // twips

}  // namespace

FrmProperties::FrmProperties(SharedTest test, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      test_(test ? std::move(test) : std::make_shared<OpenTest>()) {
    setObjectName("frmProperties");
    setWindowTitle("Properties");

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("SSTab1");
    generalTab_ = new PropertiesGeneralTab;
    tabs_->addTab(generalTab_, "General");
    featuresTab_ = new PropertiesFeaturesTab;
    tabs_->addTab(featuresTab_, "Features");
    scoringTab_ = new PropertiesScoringTab;
    tabs_->addTab(scoringTab_, "Scoring/Interface");
    advancedTab_ = new PropertiesAdvancedTab;
    tabs_->addTab(advancedTab_, "Advanced");
    dependenciesTab_ = new PropertiesDependenciesTab;
    tabs_->addTab(dependenciesTab_, "Dependencies");
    tabs_->setCurrentIndex(0);

    saveButton_ = new QPushButton("Save", this);
    saveButton_->setObjectName("Command1");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addWidget(saveButton_, 0, Qt::AlignRight);

    setTabOrders();
    connectEvents();

    setFixedSize(ui::Px(kViewWidth), ui::Px(kViewHeight));
    // With an empty path the list stays empty, because doFillFileList returns early.
    doFillFileList();
}

// Chains focus from the tab bar into General's first control, then through every tab's controls in
// tab order, and ends at Save. Save is always appended, so order.first() always has a widget to
// return.
void FrmProperties::setTabOrders() {
    QList<QWidget*> order = generalTab_->focusOrder();
    order << featuresTab_->focusOrder() << scoringTab_->focusOrder()
          << advancedTab_->focusOrder() << dependenciesTab_->focusOrder() << saveButton_;
    setTabOrder(tabs_, order.first());
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// The scoring tab's toggle goes to showInstructionsToggled and its Edit request is passed on as
// this view's signal; the dependency tab's add and remove go to the add view and to
// removeSelectedDependency.
void FrmProperties::connectEvents() {
    connect(scoringTab_, &PropertiesScoringTab::showInstructionsToggled, this,
            &FrmProperties::showInstructionsToggled);
    connect(scoringTab_, &PropertiesScoringTab::instructionsEditRequested, this,
            &FrmProperties::instructionsEditRequested);
    connect(dependenciesTab_, &PropertiesDependenciesTab::addRequested, this,
            &FrmProperties::showAddFileView);
    connect(dependenciesTab_, &PropertiesDependenciesTab::removeRequested, this,
            &FrmProperties::removeSelectedDependency);
    connect(saveButton_, &QPushButton::clicked, this, &FrmProperties::SaveProperties);
}

// loaded_ is set before the read, so hasUnsavedChanges compares against the file even when record
// 1 could not be read; an unreadable header is shown as TestRecord{}.
void FrmProperties::LoadProperties() {
    const std::string& path = test_->Path;
    loaded_ = true;
    setWindowTitle("Properties : " + ui::FromPath(path));
    TestRecord header{};
    if (!ReadTestRecord(path, 1, &header)) header = TestRecord{};  // shown as an empty header
    test_->EncryptionActive = LoadsEncrypted(header);
    showValues(PropertiesFromHeader(header, path));
}

void FrmProperties::showValues(const PropertiesValues& v) {
    // Show-instructions turning checked here acts as a click would and enters its
    // file in the dependency list; loading never takes an entry away.
    const bool instructionsShown = scoringTab_->showsInstructions();
    generalTab_->showValues(v);
    featuresTab_->showValues(v);
    scoringTab_->showValues(v);
    advancedTab_->showValues(v);
    if (!instructionsShown && scoringTab_->showsInstructions()) showInstructionsToggled(true);
}

// Each of the four setting tabs writes its own fields into the one PropertiesValues; the
// dependency tab adds nothing.
PropertiesValues FrmProperties::shownValues() const {
    PropertiesValues v;
    generalTab_->readValues(&v);
    featuresTab_->readValues(&v);
    scoringTab_->readValues(&v);
    advancedTab_->readValues(&v);
    return v;
}

// A failed status is reported as a failure for "the settings". A successful one with unflushed set
// gets a warning worded by the Encrypt flag as shown. EncryptionActive is passed by pointer so
// SavePropertiesToTest can update it, and saveAttempted goes out in every case.
bool FrmProperties::SaveProperties() {
    const PropertiesValues shown = shownValues();
    const IoStatus status = SavePropertiesToTest(test_->Path, shown, &test_->EncryptionActive);
    ui::Dialogs& dialogs = *ui::services().dialogs;
    if (!status) {
        dialogs.message(this, QString::fromLatin1(SaveFailureMessage(status, "the settings")));
    } else if (status.unflushed) {
        // Only a change of encryption replaces the file, and so flushes its folder.
        dialogs.message(this, QString::fromLatin1(UnflushedWarning(
                                  shown.flag(kEncrypt) ? "The test was encrypted"
                                                       : "The test was decrypted")));
    }
    // The question editor's field limits follow the test's encryption, as the file
    // now holds it.
    emit saveAttempted();
    return status.ok;
}

bool FrmProperties::hasUnsavedChanges() const {
    if (!loaded_ || test_->Path.empty()) return false;  // nothing of a test is shown
    TestRecord stored{};
    if (!ReadTestRecord(test_->Path, 1, &stored)) return true;
    return PropertiesWouldChange(stored, shownValues());
}

void FrmProperties::closeEvent(QCloseEvent* event) {
    if (hasUnsavedChanges()) {
        const ui::Answer answer = ui::services().dialogs->askYesNoCancel(
            this, QStringLiteral("Save the changes to this test's properties?"), windowTitle());
        // No goes straight on to close without saving; a Yes whose save fails keeps the view open,
        // as Cancel does.
        if (answer == ui::Answer::Cancel || (answer == ui::Answer::Yes && !SaveProperties())) {
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
}

void FrmProperties::doFillFileList() {
    if (test_->Path.empty()) return;
    // Alphabetical, whatever the letter case; names differing only in case keep a
    // fixed order.
    QStringList names = DependencyNames(test_->Path);
    // For example "b.txt", "a.txt" and "A.txt" sort as "A.txt", "a.txt", "b.txt": the first two
    // are equal ignoring case, and the case-sensitive compare puts the upper-case name first.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    dependenciesTab_->showFiles(names);
}

// An empty message shows nothing, and the list is refilled only when the outcome says it changed.
void FrmProperties::showOutcome(const DependencyOutcome& outcome) {
    if (!outcome.message.isEmpty()) ui::services().dialogs->message(this, outcome.message);
    if (outcome.listChanged) doFillFileList();
}

// Checking adds the instructions file named in the scoring tab as a dependency, and unchecking
// removes it; both outcomes go through showOutcome.
void FrmProperties::showInstructionsToggled(bool on) {
    const QString path = scoringTab_->instructionsPath();
    showOutcome(on ? AddInstructionsDependency(test_->Path, path)
                   : RemoveInstructionsDependency(test_->Path, path));
}

void FrmProperties::removeSelectedDependency() {
    showOutcome(RemoveDependency(test_->Path, dependenciesTab_->selectedFile()));
}

FrmAddFile* FrmProperties::addFileView() const { return addFileView_; }

// Creates the add view for this test's path once, with dependencyAdded refilling the list. It is
// then shown inside the frame through windowRequested, or as a window of its own.
void FrmProperties::showAddFileView() {
    if (!addFileView_) {
        addFileView_ = new FrmAddFile(test_->Path, this);
        connect(addFileView_, &FrmAddFile::dependencyAdded, this, &FrmProperties::doFillFileList);
        // The add view belongs to this test: it goes when this view goes.
        connect(this, &QObject::destroyed, addFileView_.data(), [view = addFileView_] {
            // view is a QPointer copy, so an add view that has already been deleted is skipped.
            if (view) view->close();
        });
    }
    if (InFrame(this))
        emit windowRequested(addFileView_);
    else
        ShowOnItsOwn(addFileView_);
}

}  // namespace quorvel::builder
