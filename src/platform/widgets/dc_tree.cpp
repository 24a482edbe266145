#include "platform/widgets/dc_tree.h"

#include "platform/widgets/node_delegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>

namespace platform::widgets {

DCTree::DCTree(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setIconSize(QSize(16, 16));
    setSelectionMode(SingleSelection);
    setEditTriggers(EditKeyPressed | SelectedClicked);
    setItemDelegate(new NodeDelegate(this));
    // Every node is one line of the same font beside a picture of the same
    // size, so no row needs measuring for its height.
    setUniformRowHeights(true);
    // A label longer than the tree widens the column and the tree scrolls
    // sideways: a cut label can hide what tells two nodes apart.
    setTextElideMode(Qt::ElideNone);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Fixed);
    fitColumnAfterChanges();
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { emit nodeExpanded(static_cast<TreeNode*>(item)); });
}

// The base class tears the nodes down after this part of the tree is gone;
// their removal must not reach the column fitting, which asks this part.
DCTree::~DCTree() {
    disconnect(model(), nullptr, m_fitColumn, nullptr);
    disconnect(this, nullptr, m_fitColumn, nullptr);
}

// Measuring the labels costs a text layout per row. A header that sizes its
// column to its contents measures them again on every change of any node,
// which makes a walk over all nodes quadratic; here the column is measured
// once after a run of changes, when the event loop next turns.
void DCTree::fitColumnAfterChanges() {
    auto* fit = new QTimer(this);
    fit->setObjectName(QStringLiteral("fitColumn"));
    m_fitColumn = fit;
    fit->setSingleShot(true);
    fit->setInterval(0);
    connect(fit, &QTimer::timeout, this, [this] {
        if (isUpdating())
            return;
        resizeColumnToContents(0);
        // The scroll bars follow the new width now, not one turn later.
        updateGeometries();
    });
    const auto changed = [this, fit] {
        if (!isUpdating())
            fit->start();
    };
    QAbstractItemModel* nodes = model();
    connect(nodes, &QAbstractItemModel::rowsInserted, fit, changed);
    connect(nodes, &QAbstractItemModel::rowsRemoved, fit, changed);
    connect(nodes, &QAbstractItemModel::rowsMoved, fit, changed);
    connect(nodes, &QAbstractItemModel::dataChanged, fit, changed);
    connect(nodes, &QAbstractItemModel::layoutChanged, fit, changed);
    connect(nodes, &QAbstractItemModel::modelReset, fit, changed);
    connect(this, &QTreeView::expanded, fit, changed);
    connect(this, &QTreeView::collapsed, fit, changed);
}

void DCTree::setImages(SharedImageList images) {
    m_images = std::move(images);
    viewport()->update();
}

TreeNode* DCTree::addChild(TreeNode* parent, const QString& text, const QString& dataText) {
    return insertChild(parent, parent ? parent->childCount() : topLevelItemCount(), text, dataText);
}

TreeNode* DCTree::insertChild(TreeNode* parent, int index, const QString& text,
                              const QString& dataText) {
    auto* node = new TreeNode(text, dataText);
    if (parent)
        parent->insertChild(index, node);
    else
        insertTopLevelItem(index, node);
    return node;
}

void DCTree::beginUpdate() {
    if (m_updateDepth++ == 0)
        setUpdatesEnabled(false);
}

void DCTree::endUpdate() {
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    setUpdatesEnabled(true);
    m_fitColumn->start();
    if (m_scrollTarget.isValid())
        scrollTo(m_scrollTarget, m_scrollHint);
    m_scrollTarget = QPersistentModelIndex();
}

// Scrolling lays out every shown row first; in a batch only the last
// request counts.
void DCTree::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!isUpdating()) {
        QTreeWidget::scrollTo(index, hint);
        return;
    }
    m_scrollTarget = index;
    m_scrollHint = hint;
}

TreeNode* DCTree::nodeAt(const QPoint& viewportPos) const {
    return static_cast<TreeNode*>(itemAt(viewportPos));
}

TreeNode* DCTree::nodeFromIndex(const QModelIndex& index) const {
    return static_cast<TreeNode*>(itemFromIndex(index));
}

bool DCTree::setSelectedNode(TreeNode* node) {
    if (node == selectedNode())
        return true;
    if (node && !allowChange(node))
        return false;
    setCurrentQuietly(node);
    selected(node);
    return true;
}

bool DCTree::selectPointedNode(TreeNode* node) {
    if (!node || (node->isSelected() && selectionCount() > 1))
        return true;
    if (node != selectedNode() && !setSelectedNode(node))
        return false;
    // Alone, whatever keys are held: the current node may have been taken
    // out of the selection, and a held Ctrl would add to it.
    selectionModel()->select(indexFromItem(node), QItemSelectionModel::ClearAndSelect);
    return true;
}

void DCTree::setMultiSelect(bool on) {
    if (on == multiSelect())
        return;
    setSelectionMode(on ? ExtendedSelection : SingleSelection);
    if (!on)
        setCurrentQuietly(selectedNode());
}

TreeNode* DCTree::selection(int index) const {
    return static_cast<TreeNode*>(selectedItems().value(index));
}

bool DCTree::moveNode(TreeNode* node, TreeNode* newParent) {
    if (!node || !newParent || node == newParent || node->isAncestorOf(newParent) ||
        node->treeWidget() != this || newParent->treeWidget() != this)
        return false;
    TreeNode* current = selectedNode();
    const QList<QTreeWidgetItem*> selected = selectedItems();
    QScopedValueRollback quiet(m_quiet, true);
    if (QTreeWidgetItem* owner = node->parent())
        owner->removeChild(node);
    else
        takeTopLevelItem(indexOfTopLevelItem(node));
    newParent->addChild(node);
    // Taking the node out moved the selection; put it back where it was.
    setCurrentQuietly(current);
    for (QTreeWidgetItem* item : selected)
        item->setSelected(true);
    return true;
}

void DCTree::removeNode(TreeNode* node) {
    if (!node)
        return;
    TreeNode* current = selectedNode();
    const bool holdsSelection = current && (current == node || node->isAncestorOf(current));
    TreeNode* replacement = holdsSelection ? neighbourOf(node) : nullptr;
    destroyNode(node);
    if (holdsSelection)
        reselect(replacement);
}

void DCTree::removeChildren(TreeNode* node) {
    if (!node)
        return;
    TreeNode* current = selectedNode();
    const bool holdsSelection = current && node->isAncestorOf(current);
    while (TreeNode* child = node->firstChild())
        destroyNode(child);
    if (holdsSelection)
        reselect(node);
}

void DCTree::removeAll() {
    while (TreeNode* root = firstRoot())
        destroyNode(root);
}

void DCTree::expandNode(TreeNode* node, bool withDescendants) {
    if (!node)
        return;
    // The expanded event loads the children, so they are walked afterwards.
    node->setExpanded(true);
    if (!withDescendants)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        expandNode(node->childNode(i), true);
}

void DCTree::makeVisible(TreeNode* node) {
    if (!node)
        return;
    for (TreeNode* owner = node->parentNode(); owner; owner = owner->parentNode())
        owner->setExpanded(true);
    // Not scrollToItem(): it calls the base view's scrolling by name,
    // past a batch's.
    scrollTo(indexFromItem(node));
}

void DCTree::editNodeText(TreeNode* node) {
    if (node && !node->isReadOnly())
        editItem(node, 0);
}

void DCTree::finishEdit(TreeNode* node, QString& text) {
    emit nodeEdited(node, &text);
}

void DCTree::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeWidget::currentChanged(current, previous);
    if (m_quiet)
        return;
    TreeNode* node = nodeFromIndex(current);
    if (node && !allowChange(node)) {
        m_vetoed = true;
        setCurrentQuietly(nodeFromIndex(previous));
        return;
    }
    selected(node);
}

void DCTree::mousePressEvent(QMouseEvent* event) {
    // A right click reports its node and leaves the selection where it is.
    if (event->button() == Qt::RightButton) {
        if (TreeNode* node = nodeAt(event->position().toPoint()))
            emit nodeRightClicked(node, event->globalPosition().toPoint());
        event->accept();
        return;
    }
    undoRefusedMove([&] { QTreeWidget::mousePressEvent(event); });
}

void DCTree::keyPressEvent(QKeyEvent* event) {
    undoRefusedMove([&] { QTreeWidget::keyPressEvent(event); });
}

void DCTree::undoRefusedMove(const std::function<void()>& input) {
    // Mouse and keys select the new row after moving the current one, so a
    // refused move is undone only once the input has been handled.
    TreeNode* before = selectedNode();
    m_vetoed = false;
    input();
    if (m_vetoed)
        setCurrentQuietly(before);
    m_vetoed = false;
}

void DCTree::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    emit treeDoubleClicked();
}

void DCTree::keyReleaseEvent(QKeyEvent* event) {
    QTreeWidget::keyReleaseEvent(event);
    emit treeKeyUp(event->key(), event->modifiers());
}

void DCTree::focusInEvent(QFocusEvent* event) {
    // The base view makes the first row current when focus arrives without
    // one; a tree that has no selected node keeps none.
    TreeNode* before = selectedNode();
    {
        QScopedValueRollback quiet(m_quiet, true);
        QTreeWidget::focusInEvent(event);
    }
    if (!before && selectedNode())
        setCurrentQuietly(nullptr);
    if (state() != EditingState)
        emit treeEntered();
}

bool DCTree::allowChange(TreeNode* node) {
    bool allow = true;
    emit nodeChanging(node, &allow);
    return allow;
}

void DCTree::setCurrentQuietly(TreeNode* node) {
    QScopedValueRollback quiet(m_quiet, true);
    if (node)
        setCurrentItem(node);
    else
        selectionModel()->clear();
}

void DCTree::destroyNode(TreeNode* node) {
    QScopedValueRollback quiet(m_quiet, true);
    announceRemoval(node);
    delete node;
}

void DCTree::announceRemoval(TreeNode* node) {
    emit nodeRemoved(node);
    for (int i = 0; i < node->childCount(); ++i)
        announceRemoval(node->childNode(i));
}

TreeNode* DCTree::neighbourOf(TreeNode* node) const {
    if (TreeNode* next = node->nextSibling())
        return next;
    if (TreeNode* previous = node->prevSibling())
        return previous;
    return node->parentNode();
}

void DCTree::reselect(TreeNode* replacement) {
    setCurrentQuietly(replacement);
    selected(replacement);
}

void DCTree::selected(TreeNode* node) {
    if (m_autoExpand && node)
        node->setExpanded(true);
    emit nodeChanged(node);
}

} // namespace platform::widgets
