#include "core/batch_exchange.h"

#include "core/command_states.h"
#include "core/content_views.h"
#include "core/error_report.h"
#include "core/exchange_names.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/record_ids.h"
#include "core/tree_loading.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/locale.h"
#include "platform/richtext/layout_pause.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <optional>

namespace core {

using platform::db::sqlName;
using platform::ui::Dialogs;
using platform::ui::Icon;
using platform::widgets::BatchUpdate;
using platform::widgets::DCTree;
using platform::widgets::NodeRef;
using platform::widgets::TreeNode;

namespace {

const QString kFileFilter = QStringLiteral("RTF files (*.rtf);;Text files (*.txt)");
const QString kDiaryFilesCaption = QStringLiteral("选择要导入的日记文件");
const QString kNoteFilesCaption = QStringLiteral("选择要导入的日记备注文件");
const QString kArticleFilesCaption = QStringLiteral("选择要导入的文档资料文件");
const QString kDiaryFolderCaption =
    QStringLiteral("当前节点及其子节点的电子日记以及日记附件将全部导出到...");
const QString kArticleFolderCaption = QStringLiteral("当前节点及其子节点的文档资料全部导出到...");

const QString kImportingDiary = QStringLiteral(" 正在导入电子日记，请稍候……");
const QString kDiaryImported =
    QStringLiteral(" 共有%1篇日记导入到岚舟随记的电子日记。另有%2篇日记导入失败");
const QString kImportingNotes = QStringLiteral(" 正在导入日记备注，请稍候……");
const QString kNotesImported = QStringLiteral(" 共有%1篇日记备注导入。");
const QString kNotesLeftOut = QStringLiteral("另有%1个文件未导入");
const QString kImportingArticles = QStringLiteral(" 正在导入文档资料，请稍候……");
const QString kArticlesImported = QStringLiteral(" 共有%1篇文档导入到【%2】标题下。");
const QString kArticlesLeftOut = QStringLiteral("另有%1个文件导入失败");
const QString kExportingDiary = QStringLiteral(" 正在导出电子日记，请稍候…");
const QString kDiaryExported = QStringLiteral(" 电子日记成功导出到 %1 目录中。");
const QString kExportingArticles = QStringLiteral(" 正在导出文档资料，请稍候…");
const QString kArticlesExported = QStringLiteral(" 文档资料成功导出到 %1 目录中。");
const QString kExportIncomplete =
    QStringLiteral(" 共有%1个文件导出到 %2 目录中。另有%3个文件导出失败");

const QString kNotADate = QStringLiteral("正在导入的文件名字【%1】不符合日期格式yyyy-mm-dd！");
const QString kImportFailed = QStringLiteral("文件【%1】导入失败：%2");
const QString kExportFailed = QStringLiteral("以下文件未能导出：");
const QString kEntryUnreadable = QStringLiteral("原有的内容无法读取，文件没有插入其中。");
const QString kEntryNotShown = QStringLiteral("当前的内容未能保存，没有切换到要导入的条目。");
const QString kBodyUnreadable = QStringLiteral("内容无法读取。");
const QString kNodeNotShown = QStringLiteral("当前的内容未能保存，导出中止。");

const QString kCountDay = QStringLiteral("Select Count(*) From %1 Where InputDate=?");
const QString kInsertDay =
    QStringLiteral("Insert Into %1 (InputDate,Weather,UserName) Values (?,?,?)");
const QString kInsertNote =
    QStringLiteral("Insert Into %1 (Id,ParentID,Title,UserName,Content) Values (?,?,?,?,?)");
const QString kInsertArticle =
    QStringLiteral("Insert Into my_Article (ID,ParentID,Title,UserName) Values (?,?,?,?)");
// The weather of an imported day: 晴.
constexpr int kSunny = 6;
// How many failed files a result line names.
constexpr int kNamedFailures = 10;
// Milliseconds between repaints while a batch runs.
constexpr qint64 kRepaintInterval = 100;

// Why one file of a batch could not be taken, for the user.
struct FileFailure {
    QString message;
};

// Runs one file's step; the cause of its failure, or nothing.
template <class Step> std::optional<QString> failureOf(Step&& step) {
    try {
        step();
        return std::nullopt;
    } catch (const FileFailure& failure) {
        return failure.message;
    } catch (const platform::db::Error& error) {
        return error.message();
    }
}

// What a batch really did: how many files went through, which did not.
struct Tally {
    int done = 0;
    QStringList failed;

    // "：a.rtf、b.txt" naming the files that failed, empty when none did.
    QString failedNames() const {
        if (failed.isEmpty())
            return {};
        QString names = failed.mid(0, kNamedFailures).join(QStringLiteral("、"));
        if (failed.size() > kNamedFailures)
            names += QStringLiteral("等");
        return QStringLiteral("：") + names;
    }
    // `text` with the number of failed files and their names; empty when
    // none failed.
    QString leftOut(const QString& text) const {
        return failed.isEmpty() ? QString() : text.arg(failed.size()) + failedNames();
    }
};

QString fileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

TreeNode* addNode(DCTree& tree, TreeNode* parent, const QString& text, const QString& key,
                  int kind) {
    TreeNode* node = tree.addChild(parent, text, key);
    node->setImageIndex(kind);
    node->setSelectedIndex(kind);
    return node;
}

// `start` and the nodes below it, in tree order.
bool inSubtree(const TreeNode* start, const TreeNode* node) {
    return node && (node == start || start->isAncestorOf(node));
}

// Holds back the layout and painting of the document surface while a batch
// loads one text after another into its editor: only the last is laid out,
// and a large file inserted is not laid out as it goes in, which would hold
// the window. Every walk that imports or exports entries holds one.
class SurfacePause {
public:
    SurfacePause(QWidget& surface, platform::richtext::RichViewEdit& editor)
        : m_surface(surface), m_layout(*editor.document()) {
        m_surface.setUpdatesEnabled(false);
    }
    ~SurfacePause() { m_surface.setUpdatesEnabled(true); }
    SurfacePause(const SurfacePause&) = delete;
    SurfacePause& operator=(const SurfacePause&) = delete;

private:
    QWidget& m_surface;
    const platform::richtext::LayoutPause m_layout;
};

int subtreeSize(TreeNode* start) {
    int n = 0;
    for (TreeNode* node = start; inSubtree(start, node); node = node->nextInTree())
        ++n;
    return n;
}

} // namespace

struct BatchExchange::Entry {
    NodeRef node;
    // The topmost node added for the entry, taken away again on failure.
    NodeRef added;
    // An entry that was there already: the file goes in front of its text,
    // a page break between them.
    bool existing = false;
};

BatchExchange::BatchExchange(Workspace& workspace, QWidget& window, const MainMenuControls& menu,
                             const NavigatorControls& navigator, const DocumentControls& document,
                             const StatusControls& status, TreeLoading& treeLoading,
                             ContentViews& contentViews, CommandStates& commandStates)
    : m_workspace(workspace), m_window(window), m_navigator(navigator), m_document(document),
      m_status(status), m_treeLoading(treeLoading), m_contentViews(contentViews),
      m_commandStates(commandStates) {
    const std::pair<QAction*, void (BatchExchange::*)()> handlers[] = {
        {menu.MenuFileBatchInputDiary, &BatchExchange::MenuFileBatchInputDiaryClick},
        {menu.MenuFileBatchInputDiaryNote, &BatchExchange::MenuFileBatchInputDiaryNoteClick},
        {menu.MenuFileBatchInputArticle, &BatchExchange::MenuFileBatchInputArticleClick},
        {menu.MenuFileBatchOutputDiary, &BatchExchange::MenuFileBatchOutputDiaryClick},
        {menu.MenuFileBatchOutputArticle, &BatchExchange::MenuFileBatchOutputArticleClick}};
    for (const auto& [action, handler] : handlers)
        QObject::connect(action, &QAction::triggered, &window, [this, handler] {
            reportErrors(&m_window, [this, handler] { (this->*handler)(); });
        });
}

BatchExchange::~BatchExchange() = default;

bool BatchExchange::Offered(ViewCommand command) const {
    return viewCommandOn(command, m_commandStates.contextOf({}));
}

QStringList BatchExchange::ChooseFiles(const QString& caption) const {
    return Dialogs::openFiles(&m_window, caption, kFileFilter);
}

void BatchExchange::SetStatus(const QString& text) {
    m_status.StatusBar->setText(text);
}

// The window repaints between files, but takes no input until the
// command is done. Repainting after every file would cost more than the
// file itself, so it happens a few times a second.
void BatchExchange::Progress(const QString& text, int done, int total) {
    SetStatus(
        QStringLiteral("%1（%2/%3）").arg(text, QString::number(done), QString::number(total)));
    if (done > 0 && m_repainted.elapsed() < kRepaintInterval)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_repainted.start();
}

void BatchExchange::MenuFileBatchInputDiaryClick() {
    if (!Offered(ViewCommand::BatchInputDiary))
        return;
    const QStringList files = ChooseFiles(kDiaryFilesCaption);
    // What the editor holds must not end up in the first imported entry.
    if (!files.isEmpty() && m_contentViews.SaveContent())
        ImportDays(files);
}

void BatchExchange::ImportDays(const QStringList& files) {
    DCTree& tree = *m_navigator.TreeDiary;
    const BatchUpdate batch(tree);
    const SurfacePause surface(*m_document.PanelDocument, *m_document.RichViewEdit);
    Tally tally;
    for (int i = 0; i < files.size(); ++i) {
        Progress(kImportingDiary, i, int(files.size()));
        const QString name = fileNameOf(files[i]);
        const QDate date = ExchangeNames::dayOf(name);
        std::optional<QString> failure;
        if (!date.isValid())
            failure = kNotADate.arg(ExchangeNames::stem(name));
        else if (const auto cause =
                     failureOf([&] { ImportEntry(tree, files[i], [&] { return OpenDay(date); }); }))
            failure = kImportFailed.arg(name, *cause);
        if (!failure) {
            ++tally.done;
            continue;
        }
        tally.failed << name;
        Dialogs::message(&m_window, *failure, Icon::Error);
    }
    SetStatus(kDiaryImported.arg(tally.done).arg(tally.failed.size()) + tally.failedNames());
}

BatchExchange::Entry BatchExchange::OpenDay(const QDate& date) {
    platform::db::Connection& db = m_workspace.ADOConnection;
    const TLoginState& state = m_workspace.LoginState;
    const QString day = platform::shortDate(date);
    Entry entry;
    entry.existing = db.scalar(kCountDay.arg(sqlName(state.DiaryTable)), {day}).toLongLong() > 0;
    if (!entry.existing)
        db.execute(kInsertDay.arg(sqlName(state.DiaryTable)), {day, kSunny, state.CurrentUser});
    if (m_treeLoading.LocateDiaryNode(date)) {
        entry.node = m_treeLoading.FindDiaryNode(date);
        return entry;
    }
    TreeNode* node = m_treeLoading.AddDiaryDateNode(date);
    entry.node = node;
    // The year and month nodes that came with the day hold it alone.
    TreeNode* added = node;
    while (added->parentNode() && added->parentNode()->childCount() == 1)
        added = added->parentNode();
    entry.added = added;
    return entry;
}

void BatchExchange::ImportEntry(DCTree& tree, const QString& path,
                                const std::function<Entry()>& open) {
    platform::richtext::RichViewEdit* editor = m_document.RichViewEdit;
    const NodeRef before(tree.selectedNode());
    Entry entry;
    try {
        platform::db::Transaction transaction(m_workspace.ADOConnection);
        entry = open();
        if (tree.selectedNode() != entry.node.get())
            throw FileFailure{kEntryNotShown};
        if (m_contentViews.bodyUnreadable())
            throw FileFailure{kEntryUnreadable};
        editor->moveCursor(QTextCursor::Start);
        const platform::richtext::LoadResult inserted = editor->insertFile(path);
        if (!inserted.ok())
            throw FileFailure{inserted.message};
        if (entry.existing)
            editor->insertPageBreak();
        m_contentViews.StoreContent();
        // Shown from its top like any entry, so the caret needs no layout
        // of the file to its end.
        editor->moveCursor(QTextCursor::Start);
        transaction.commit();
    } catch (...) {
        DiscardEntry(tree, entry, before);
        throw;
    }
}

// After the rollback: the nodes added for the entry go and the selection
// returns to the node it was on, shown as it is stored.
void BatchExchange::DiscardEntry(DCTree& tree, const Entry& entry, const NodeRef& before) {
    // What the editor holds of the file must never be stored.
    if (!entry.node.isNull() && tree.selectedNode() == entry.node.get())
        m_document.RichViewEdit->clearBody();
    if (!entry.added.isNull())
        tree.removeNode(entry.added);
    if (before.isNull())
        return;
    if (tree.selectedNode() != before.get())
        tree.setSelectedNode(before);
    else if (before.get() == entry.node.get())
        m_contentViews.ShowContentView(&tree, before);
}

void BatchExchange::MenuFileBatchInputDiaryNoteClick() {
    if (!Offered(ViewCommand::BatchInputDiaryNote))
        return;
    const QStringList files = ChooseFiles(kNoteFilesCaption);
    if (!files.isEmpty())
        ImportNotes(files);
}

void BatchExchange::ImportNotes(const QStringList& files) {
    DCTree& tree = *m_navigator.TreeDiary;
    const TLoginState& state = m_workspace.LoginState;
    TreeNode* selected = tree.selectedNode();
    const QDate selectedDay = selected && isDiaryDay(selected->imageIndex())
                                  ? platform::parseShortDate(selected->dataText())
                                  : QDate();
    QSet<TreeNode*> loadedMonths;
    Tally tally;
    for (int i = 0; i < files.size(); ++i) {
        Progress(kImportingNotes, i, int(files.size()));
        const QString name = fileNameOf(files[i]);
        const std::optional<ExchangeNames::NoteName> note = ExchangeNames::noteOf(name);
        // A name that gives no day, and a title alone while no day is
        // selected, leave the file out.
        const QDate date = !note ? QDate() : note->date.isValid() ? note->date : selectedDay;
        if (!date.isValid()) {
            tally.failed << name;
            continue;
        }
        const std::optional<QString> failure = failureOf([&] {
            const QByteArray body = BodyOfFile(files[i]);
            // The day's notes are loaded before the new one is added, so
            // the tree shows each of them once.
            TreeNode* day = m_treeLoading.FindDiaryNode(date);
            if (day && !loadedMonths.contains(day->parentNode())) {
                LoadGrandchildren(tree, day->parentNode());
                loadedMonths.insert(day->parentNode());
            }
            const QString id = importedNoteId(QDateTime::currentDateTime(), i);
            m_workspace.ADOConnection.execute(
                kInsertNote.arg(sqlName(state.DiaryNoteTable)),
                {id, platform::shortDate(date), note->title, state.CurrentUser, body});
            if (day)
                addNode(tree, day, note->title, id, nkDiaryNote);
        });
        if (!failure) {
            ++tally.done;
            continue;
        }
        tally.failed << name;
        Dialogs::message(&m_window, kImportFailed.arg(name, *failure), Icon::Error);
    }
    SetStatus(kNotesImported.arg(tally.done) + tally.leftOut(kNotesLeftOut));
}

QByteArray BatchExchange::BodyOfFile(const QString& path) {
    if (!m_fileReader)
        m_fileReader = std::make_unique<platform::richtext::RichViewEdit>();
    m_fileReader->clearBody();
    const platform::richtext::LoadResult read = m_fileReader->insertFile(path);
    if (!read.ok())
        throw FileFailure{read.message};
    return m_fileReader->saveBody();
}

void BatchExchange::MenuFileBatchInputArticleClick() {
    if (!Offered(ViewCommand::BatchInputArticle))
        return;
    TreeNode* parent = m_navigator.TreeArticle->selectedNode();
    if (!parent)
        return;
    const NodeRef kept(parent);
    const QStringList files = ChooseFiles(kArticleFilesCaption);
    // The parent's pending text is stored before any new row can take it.
    if (!files.isEmpty() && !kept.isNull() && m_contentViews.SaveContent())
        ImportArticles(files, kept);
}

void BatchExchange::ImportArticles(const QStringList& files, TreeNode* parent) {
    DCTree& tree = *m_navigator.TreeArticle;
    const QString user = m_workspace.LoginState.CurrentUser;
    // Its children are there before new ones join them, so none shows twice.
    LoadGrandchildren(tree, parent->parentNode());
    const BatchUpdate batch(tree);
    const SurfacePause surface(*m_document.PanelDocument, *m_document.RichViewEdit);
    Tally tally;
    for (int i = 0; i < files.size(); ++i) {
        Progress(kImportingArticles, i, int(files.size()));
        const QString name = fileNameOf(files[i]);
        const QString title =
            ExchangeNames::articleTitleOf(name).left(ExchangeNames::kArticleTitleLength);
        const std::optional<QString> failure = failureOf([&] {
            const QString id = importedArticleId(user, QDateTime::currentDateTime(), i);
            ImportEntry(tree, files[i], [&] { return OpenArticle(parent, id, title); });
        });
        if (!failure) {
            ++tally.done;
            continue;
        }
        tally.failed << name;
        Dialogs::message(&m_window, kImportFailed.arg(name, *failure), Icon::Error);
    }
    SetStatus(kArticlesImported.arg(QString::number(tally.done), parent->text()) +
              tally.leftOut(kArticlesLeftOut));
}

BatchExchange::Entry BatchExchange::OpenArticle(TreeNode* parent, const QString& id,
                                                const QString& title) {
    m_workspace.ADOConnection.execute(
        kInsertArticle, {id, parent->dataText(), title, m_workspace.LoginState.CurrentUser});
    DCTree& tree = *m_navigator.TreeArticle;
    tree.beginUpdate();
    TreeNode* node = addNode(tree, parent, title, id, nkArticle);
    tree.setSelectedNode(node);
    tree.endUpdate();
    Entry entry;
    entry.node = node;
    entry.added = node;
    return entry;
}

void BatchExchange::MenuFileBatchOutputDiaryClick() {
    if (!Offered(ViewCommand::BatchOutputDiary))
        return;
    ExportSubtree(*m_navigator.TreeDiary, m_navigator.TreeDiary->selectedNode(),
                  kDiaryFolderCaption, kExportingDiary, kDiaryExported, [](TreeNode* node) {
                      const int kind = node->imageIndex();
                      if (kind == nkDiaryYear)
                          return ExchangeNames::yearSummary(node->text());
                      if (isDiaryDay(kind))
                          return ExchangeNames::day(node->dataText());
                      if (kind == nkDiaryNote && node->parentNode())
                          return ExchangeNames::note(node->parentNode()->dataText(), node->text(),
                                                     node->dataText());
                      return QString();
                  });
}

void BatchExchange::MenuFileBatchOutputArticleClick() {
    if (!Offered(ViewCommand::BatchOutputArticle))
        return;
    // Stored files below documents hold no rich text: they are not written.
    ExportSubtree(*m_navigator.TreeArticle, m_navigator.TreeArticle->selectedNode(),
                  kArticleFolderCaption, kExportingArticles, kArticlesExported, [](TreeNode* node) {
                      return node->imageIndex() == nkArticle
                                 ? ExchangeNames::article(node->level(), node->text())
                                 : QString();
                  });
}

void BatchExchange::ExportSubtree(DCTree& tree, TreeNode* start, const QString& folderCaption,
                                  const QString& progressText, const QString& doneText,
                                  const ExportName& name) {
    if (!start)
        return;
    const QString folder = Dialogs::folder(&m_window, folderCaption);
    if (folder.isEmpty() || !m_contentViews.SaveContent())
        return;
    const QDir target(folder);
    Tally tally;
    QStringList causes;
    // The tree and the editor show the walk's last node when the walk is over.
    {
        const BatchUpdate batch(tree);
        const SurfacePause surface(*m_document.PanelDocument, *m_document.RichViewEdit);
        LoadSubtree(tree, start);
        const int total = subtreeSize(start);
        UniqueFileNames names;
        int walked = 0;
        for (TreeNode* node = start; inSubtree(start, node); node = node->nextInTree(), ++walked) {
            Progress(progressText, walked, total);
            const QString fileName = name(node);
            if (fileName.isEmpty())
                continue;
            const QString file = names.take(fileName);
            if (!tree.setSelectedNode(node)) {
                tally.failed << file;
                causes << file + QStringLiteral("：") + kNodeNotShown;
                break;
            }
            QString error;
            if (m_contentViews.bodyUnreadable())
                error = kBodyUnreadable;
            else if (m_document.RichViewEdit->saveRtfFile(target.filePath(file), &error))
                ++tally.done;
            if (!error.isEmpty()) {
                tally.failed << file;
                causes << file + QStringLiteral("：") + error;
            }
        }
    }
    const QString shownFolder = QDir::toNativeSeparators(folder);
    if (tally.failed.isEmpty()) {
        SetStatus(doneText.arg(shownFolder));
        return;
    }
    SetStatus(kExportIncomplete.arg(QString::number(tally.done), shownFolder,
                                    QString::number(tally.failed.size())) +
              tally.failedNames());
    Dialogs::message(&m_window, kExportFailed + QLatin1Char('\n') + causes.join(QLatin1Char('\n')),
                     Icon::Error);
}

void BatchExchange::LoadSubtree(DCTree& tree, TreeNode* start) {
    LoadGrandchildren(tree, start->parentNode());
    for (TreeNode* node = start; inSubtree(start, node); node = node->nextInTree())
        LoadGrandchildren(tree, node);
}

// The tree's expansion loads the children of a node's children, but stops
// at the first child that has some; here every child is asked.
void BatchExchange::LoadGrandchildren(DCTree& tree, TreeNode* parent) {
    tree.beginUpdate();
    const int count = parent ? parent->childCount() : tree.topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        TreeNode* child = parent ? parent->childNode(i) : tree.rootAt(i);
        if (!child->hasChildren())
            m_treeLoading.loadChildrenOf(child);
    }
    tree.endUpdate();
}

} // namespace core
