// The speaker through SDL audio: the square wave, the lock-free queue of tone changes, and the
// device, opened on the first tone.
#include "ui/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace ui {
namespace {

// Plays one square-wave voice, with the program's thread and SDL's audio callback joined by a
// queue. SetTone stamps each change with the steady clock and pushes it; the callback turns the
// stamps into sample offsets and has the wave generator render the buffer. The queue works without
// locks because one side alone pushes and the other alone pops. The callback must not run before
// the rate and the generator are set, so the device is unpaused last.
constexpr std::uint32_t kHalfPeriod = 0x80000000u;
constexpr int kSampleRate = 48000;
// At 48000 samples a second this is about 10.7 ms of sound.
constexpr int kBufferSamples = 512;

}  // namespace

// The ramp lasts at least one sample, since NextSample divides by its length.
SquareWave::SquareWave(int sampleRate)
    : sampleRate_(sampleRate),
      rampSamples_(std::max(
          1, static_cast<int>(static_cast<std::int64_t>(sampleRate) * kRampMicros / 1'000'000))) {}

// Changes must be in order of offset; where several share a sample, the last one wins.
void SquareWave::Fill(std::span<std::int16_t> samples, std::span<const ToneChange> changes) {
  std::size_t next = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    while (next < changes.size() && changes[next].offset <= static_cast<int>(i)) {
      // Half the sample rate is the highest pitch with one sample for each half period: 24000 Hz
      // at 48000.
      wanted_ = std::clamp(changes[next].hertz, 0, sampleRate_ / 2);
      ++next;
    }
    samples[i] = NextSample();
  }
  // Changes past the end still set the pitch for the next buffer.
  for (; next < changes.size(); ++next) {
    wanted_ = std::clamp(changes[next].hertz, 0, sampleRate_ / 2);
  }
}

// Moves the loudness one step per sample towards full or silence, and keeps the old pitch until an
// edge of the wave, so changes do not click.
std::int16_t SquareWave::NextSample() {
  auto incrementOf = [this](int hertz) {
    // The full 32-bit range is one period: 12000 Hz at 48000 gives 0x40000000, four samples a
    // period.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(hertz) << 32) /
                                      static_cast<std::uint64_t>(sampleRate_));
  };
  if (playing_ == 0) {
    if (wanted_ == 0) {
      return 0;
    }
    playing_ = wanted_;
    increment_ = incrementOf(wanted_);
    phase_ = 0;
  }
  level_ = wanted_ > 0 ? std::min(level_ + 1, rampSamples_) : std::max(level_ - 1, 0);
  // Only a finished fade-out gets here; the next tone then starts at phase 0.
  if (level_ == 0) {
    playing_ = 0;
    return 0;
  }
  const int sign = phase_ < kHalfPeriod ? 1 : -1;
  const int value = sign * kAmplitude * level_ / rampSamples_;
  const std::uint32_t next = phase_ + increment_;
  // Unsigned overflow marks the end of a period.
  const bool wrapped = next < phase_;
  const bool edge = wrapped || (phase_ < kHalfPeriod && next >= kHalfPeriod);
  if (edge && wanted_ > 0 && wanted_ != playing_) {
    // A new pitch starts with a fresh half period at the edge, where the wave jumps anyway.
    playing_ = wanted_;
    increment_ = incrementOf(wanted_);
    phase_ = wrapped ? 0 : kHalfPeriod;
  } else {
    phase_ = next;
  }
  return static_cast<std::int16_t>(value);
}

void ToneQueue::Push(std::uint64_t micros, int hertz) {
  // Once full, later tones go to the overflow until the consumer takes it, so order holds.
  if (overflow_.load(std::memory_order_acquire) != kNone) {
    overflow_.store(hertz, std::memory_order_release);
    return;
  }
  const std::uint32_t head = head_.load(std::memory_order_relaxed);
  const std::uint32_t tail = tail_.load(std::memory_order_acquire);
  // The counters run freely and their unsigned difference is the fill, even after head wraps past
  // zero.
  if (head - tail >= kCapacity) {
    overflow_.store(hertz, std::memory_order_release);
    return;
  }
  entries_[head % kCapacity] = Entry{micros, hertz};
  // Release publishes the entry written just above to the acquire load in Front.
  head_.store(head + 1, std::memory_order_release);
}

// For the consumer only; the entry may be overwritten once Pop has run.
const ToneQueue::Entry* ToneQueue::Front() const {
  const std::uint32_t tail = tail_.load(std::memory_order_relaxed);
  if (tail == head_.load(std::memory_order_acquire)) {
    return nullptr;
  }
  return &entries_[tail % kCapacity];
}

void ToneQueue::Pop() {
  tail_.store(tail_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

SdlSpeaker::~SdlSpeaker() {
  // Closing the device stops the callback before the queue and generator it uses are destroyed.
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
  }
  if (audioInitialised_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlSpeaker::SetTone(int hertz) {
  hertz = std::max(hertz, 0);
  if (hertz == lastHertz_) {
    return;
  }
  lastHertz_ = hertz;
  // Silence needs no device, and one failed opening stops later attempts.
  if (device_ == 0 && (hertz == 0 || unavailable_ || !OpenDevice())) {
    return;
  }
  queue_.Push(SteadyMicros(), hertz);
}

namespace {

// Standard error sent to /dev/null while it lives. The sound libraries under SDL (ALSA) print
// their complaints there when a machine has no sound device; the game is then silent, which
// needs no message.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && quiet >= 0) {
      // Flushing first sends text already buffered to the real standard error.
      std::fflush(stderr);
      ::dup2(quiet, STDERR_FILENO);
    }
    if (quiet >= 0) {
      ::close(quiet);
    }
  }
  ~QuietStandardError() {
    if (saved_ >= 0) {
      // Anything buffered meanwhile goes to /dev/null before the old descriptor returns.
      std::fflush(stderr);
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  // A copy would restore and close the same descriptor twice.
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace

bool SdlSpeaker::OpenDevice() {
  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    unavailable_ = true;
    return false;
  }
  audioInitialised_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = &SdlSpeaker::Callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // Rate and buffer size may differ from the request, but not the format, so the callback can rely
  // on 16-bit mono.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Cleared so that the destructor does not shut the subsystem down again.
    audioInitialised_ = false;
    unavailable_ = true;
    return false;
  }
  sampleRate_ = obtained.freq;
  wave_.emplace(obtained.freq);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlSpeaker::Callback(void* speaker, std::uint8_t* stream, int length) {
  static_cast<SdlSpeaker*>(speaker)->Fill(reinterpret_cast<std::int16_t*>(stream),
                                          length / static_cast<int>(sizeof(std::int16_t)));
}

void SdlSpeaker::Fill(std::int16_t* samples, int count) {
  if (!wave_) {
    std::memset(samples, 0, static_cast<std::size_t>(count) * sizeof(std::int16_t));
    return;
  }
  // These samples play about one buffer from now: they stand for the buffer's worth of program
  // time just gone, so a tone change lands at the same distance from the one before it.
  const double microsPerSample = 1e6 / sampleRate_;
  const double bufferMicros = count * microsPerSample;
  const double expectedStart = static_cast<double>(SteadyMicros()) - bufferMicros;
  // Counting samples gives an even timeline, free of the jitter in when callbacks arrive.
  double start = anchorMicros_ + static_cast<double>(samplesMade_) * microsPerSample;
  if (!anchored_ || std::abs(start - expectedStart) > 2 * bufferMicros) {
    // Chosen so that the samples already made end exactly at the expected start; later buffers
    // continue from there.
    anchorMicros_ = expectedStart - static_cast<double>(samplesMade_) * microsPerSample;
    start = expectedStart;
    anchored_ = true;
  }
  std::array<ToneChange, 256> changes{};
  std::size_t changeCount = 0;
  while (changeCount < changes.size()) {
    const ToneQueue::Entry* entry = queue_.Front();
    if (entry == nullptr) {
      break;
    }
    const double offset = (static_cast<double>(entry->micros) - start) / microsPerSample;
    // A tone beyond this buffer stays queued for a later one.
    if (offset >= count) {
      break;
    }
    // Late tones land on sample 0; one 1010 microseconds after the start, at 48000, lands on
    // sample 48.
    changes[changeCount++] = ToneChange{std::max(0, static_cast<int>(offset)), entry->hertz};
    queue_.Pop();
  }
  // The overflow tone is newer than everything queued, so it is taken only once the queue is
  // empty, and put on the last sample.
  if (changeCount < changes.size() && queue_.Front() == nullptr) {
    const int overflow = queue_.TakeOverflow();
    if (overflow != ToneQueue::kNone) {
      changes[changeCount++] = ToneChange{count - 1, overflow};
    }
  }
  wave_->Fill(std::span<std::int16_t>(samples, static_cast<std::size_t>(count)),
              std::span<const ToneChange>(changes.data(), changeCount));
  samplesMade_ += count;
}

}  // namespace ui
