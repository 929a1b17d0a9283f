/*
 * Turns the '|' separators of a dialog filter into the zero bytes Windows expects.
 */
#include "toolkit/FileFilter.h"

#include <algorithm>

Text systemFilter(const Text& filter)
{
    if (filter.empty())
        return Text();
    Text result = filter;
    std::replace(result.begin(), result.end(), '|', '\0');
    result += '\0';
    result += '\0';
    return result;
}
