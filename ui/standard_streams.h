// The standard input, output and error of a program started with any of them closed.
#pragma once

namespace ui {

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null, so that no file or
// connection opened later takes its number and receives what is meant for the console. Every
// program calls it before it opens anything else.
void OpenStandardStreams();

}  // namespace ui
