/*
 * Keeps the window's pages in order, the last index on top, beside a list of result handlers still
 * owed to openers. Pushing records a handler, popping takes it out and calls it, replacing passes
 * it on to the new page, and resetting discards them all uncalled.
 */
#include "navigation/page_stack.h"

PageStack::PageStack(QWidget *parent)
    : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("pageStack"));
}

PageStack *PageStack::of(const QWidget *widget)
{
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *stack = qobject_cast<PageStack *>(w))
            return stack;
    }
    return nullptr;
}

void PageStack::push(QWidget *page, QObject *opener, ResultHandler onResult)
{
    // The flag is kept because a null pointer alone could not tell a deleted opener, which gets
    // nothing, from a push without one, whose handler still runs.
    m_pending.append({page, opener, opener != nullptr, std::move(onResult)});
    addWidget(page);
    setCurrentWidget(page);
    page->setFocus();
    Q_EMIT pageChanged(page);
}

bool PageStack::pop(const QVariant &result)
{
    if (count() <= 1)
        return false;
    QWidget *page = currentWidget();
    Pending pending;
    // A page shown by resetTo() has no entry here; the empty Pending then calls nobody.
    for (qsizetype i = m_pending.size() - 1; i >= 0; --i) {
        if (m_pending.at(i).page == page) {
            pending = m_pending.takeAt(i);
            break;
        }
    }
    removeWidget(page);
    // removeWidget() only detaches the page. Its deletion waits for the event loop, since pop()
    // may be running inside a slot of that very page.
    page->deleteLater();
    setCurrentIndex(count() - 1);
    Q_EMIT pageChanged(currentWidget());
    // An opener that is gone gets nothing.
    if (pending.onResult && (!pending.hasOpener || pending.opener))
        pending.onResult(result);
    return true;
}

void PageStack::replace(QWidget *page)
{
    QWidget *old = currentWidget();
    addWidget(page);
    setCurrentWidget(page);
    if (old) {
        for (auto &pending : m_pending) {
            if (pending.page == old)
                pending.page = page;  // the opener now waits on the new page
        }
        removeWidget(old);
        old->deleteLater();
    }
    page->setFocus();
    Q_EMIT pageChanged(page);
}

void PageStack::resetTo(QWidget *page)
{
    while (count() > 0) {
        QWidget *w = widget(0);
        removeWidget(w);
        w->deleteLater();
    }
    m_pending.clear();
    addWidget(page);
    setCurrentWidget(page);
    page->setFocus();
    Q_EMIT pageChanged(page);
}
