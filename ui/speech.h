// Speech for a player who cannot see the screen: texts spoken one after another by the desktop's
// speech service.
#pragma once

#include <string_view>

namespace ui {

class Speech {
 public:
  virtual ~Speech() = default;
  // Queues a text (UTF-8) after those already queued; false when the service is gone.
  virtual bool Say(std::string_view text) = 0;
  // Stops the text being spoken and forgets those queued; false when the service is gone.
  virtual bool Silence() = 0;
};

}  // namespace ui
