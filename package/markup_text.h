// Text put into XML or HTML: the story record's fields, a single page's title.
#pragma once

#include <string>
#include <string_view>

namespace package {

// TEXT with &, < and > written as references, so that it stands as an element's content as it
// is (not for attributes: quotes are kept).
std::string EscapedMarkup(std::string_view text);

}  // namespace package
