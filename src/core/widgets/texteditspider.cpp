/*
 * Joining means sharing the other edit's group pointer and adding the new edit to its list; the
 * false result then ends the walk at each nested level.
 */
#include "core/widgets/texteditspider.h"

#include <algorithm>

#include "core/widgets/textedit.h"

bool TextSpider::Process(TWindow* window) {
    TTextEdit* other = TWindow::GetCast<TTextEdit>(window);
    if (!other || other == mEdit) {
        window->ForEachChild(this, false);
        return !mFound;
    }
    if (!other->mGroup) return true;
    TTextEdit::TGroup& group = *other->mGroup;
    if (std::find(group.begin(), group.end(), mEdit) != group.end()) return true;
    mEdit->mGroup = other->mGroup;
    group.push_back(mEdit);
    mFound = true;
    return false;
}
