// Any bytes as a scrambled data file: every line is read, none longer than a text may be.
#include <cstdio>
#include <cstdlib>

#include "engine/data_file.h"
#include "tests/fuzz/fuzz_story.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::PrepareStory();
  fuzzing::WriteRaw("input.avd", std::string_view(reinterpret_cast<const char*>(data), size));
  fuzzing::RunGuarded([&] {
    engine::DataFile file = engine::OpenDataFile("input.avd");
    std::size_t lines = 0;
    while (!engine::EndOfDataFile(file)) {
      engine::Text line = engine::ReadDataLine(file);
      if (line.Size() > engine::Text::kCapacity || ++lines > size + 1) {
        std::abort();
      }
    }
    // Past the end every read is an empty line.
    if (!engine::ReadDataLine(file).Empty()) {
      std::abort();
    }
  });
  return 0;
}
