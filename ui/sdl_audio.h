// The speaker through SDL audio: a gentle square wave whose changes do not click, handed from
// the program to the audio thread without locks and played at the times they were asked for.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

namespace ui {

// The monotonic clock the backend and the audio thread share, in microseconds.
inline std::uint64_t SteadyMicros() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// A change of tone at a sample offset within the samples being made; 0 hertz is silence.
struct ToneChange {
  int offset = 0;
  int hertz = 0;
};

// Makes the square wave. Sound starts and stops with a short ramp of loudness, and a new pitch
// takes over only at an edge of the wave, so no change makes a click.
class SquareWave {
 public:
  static constexpr int kAmplitude = 5000;  // of 32767: gentle
  static constexpr int kRampMicros = 3000;

  explicit SquareWave(int sampleRate);
  // Fills `samples`, applying each change (in order of offset) where it falls.
  void Fill(std::span<std::int16_t> samples, std::span<const ToneChange> changes);
  int RampSamples() const { return rampSamples_; }

 private:
  std::int16_t NextSample();

  int sampleRate_;
  int rampSamples_;
  int wanted_ = 0;           // the tone asked for
  int playing_ = 0;          // the tone sounding; lags `wanted_` until an edge or a ramp's end
  std::uint32_t phase_ = 0;  // one period is 2^32
  std::uint32_t increment_ = 0;
  int level_ = 0;  // loudness, 0..rampSamples_
};

// Tone changes stamped with the time they were asked for, from one producer to one consumer.
class ToneQueue {
 public:
  struct Entry {
    std::uint64_t micros = 0;
    int hertz = 0;
  };
  static constexpr int kNone = -1;

  void Push(std::uint64_t micros, int hertz);
  // The oldest entry not taken yet, or null.
  const Entry* Front() const;
  void Pop();
  // A tone asked for while the queue was full (kNone if there is none); taken by this call.
  int TakeOverflow() { return overflow_.exchange(kNone); }

 private:
  static constexpr std::uint32_t kCapacity = 1024;
  std::array<Entry, kCapacity> entries_{};
  std::atomic<std::uint32_t> head_{0};  // written by the producer
  std::atomic<std::uint32_t> tail_{0};  // written by the consumer
  std::atomic<int> overflow_{kNone};
};

class SdlSpeaker {
 public:
  SdlSpeaker() = default;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;
  ~SdlSpeaker();

  // Plays a square wave of this frequency from now until the next call; 0 is silence. Opens the
  // audio device on the first tone; with no device the program stays silent.
  void SetTone(int hertz);
  bool DeviceOpen() const { return device_ != 0; }

 private:
  bool OpenDevice();
  static void Callback(void* speaker, std::uint8_t* stream, int length);
  void Fill(std::int16_t* samples, int count);

  ToneQueue queue_;
  int lastHertz_ = 0;
  bool unavailable_ = false;
  std::uint32_t device_ = 0;
  bool audioInitialised_ = false;
  // Touched only by the audio thread once the device runs.
  std::optional<SquareWave> wave_;
  int sampleRate_ = 0;
  bool anchored_ = false;
  double anchorMicros_ = 0;  // program time of the first sample made
  std::int64_t samplesMade_ = 0;
};

}  // namespace ui
