#include "bible/search.h"

#include <algorithm>
#include <functional>

namespace bible {

qsizetype windowSearch(QByteArrayView text, qsizetype start, QByteArrayView findText)
{
    start = qMax<qsizetype>(0, start);
    if (findText.isEmpty() || start >= text.size() || findText.size() > text.size() - start)
        return -1;
    // For single bytes the standard library's Boyer-Moore-Horspool keeps its skip table in a fixed
    // array, so a search of a whole Bible allocates nothing.
    const std::boyer_moore_horspool_searcher searcher(findText.begin(), findText.end());
    const auto from = text.begin() + start;
    const auto hit = std::search(from, text.end(), searcher);
    return hit == text.end() ? -1 : qsizetype(hit - text.begin());
}

} // namespace bible
