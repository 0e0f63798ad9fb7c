#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vx {

// One transfer of the measuring stream: ten samples a millisecond apart, oldest
// first. Sample k takes bytes 3k to 3k + 2: its status byte, then its raw value as a
// signed 16-bit number, low byte first. Bytes 30 and 31 carry nothing.
inline constexpr size_t kStreamPacketBytes = 32;
inline constexpr int kPacketSamples = 10;
inline constexpr size_t kSampleBytes = 3;

using StreamPacket = std::array<uint8_t, kStreamPacketBytes>;

// The status bytes. All but the plain one report something, and the processing acts
// on it before it uses the sample's value; a byte not listed is a plain sample too.
inline constexpr uint8_t kStatusPlain = '0';           // nothing to report
inline constexpr uint8_t kStatusNewZero = '1';         // a new zero reference starts here
inline constexpr uint8_t kStatusPeaksCleared = '2';    // this sample is the first peak
inline constexpr uint8_t kStatusKey = '3';             // the instrument's key was pressed
inline constexpr uint8_t kStatusZeroCleared = '4';     // the zero reference is 0 again
inline constexpr uint8_t kStatusConnectionLost = '5';  // the instrument lost its connection

struct StreamSample {
    uint8_t status = kStatusPlain;
    int16_t raw = 0;
};

using PacketSamples = std::array<StreamSample, kPacketSamples>;

// The complete samples among the bytes that arrived, in order; returns how many. A
// sample whose bytes did not all arrive is no sample.
inline int DecodeStreamPacket(std::span<const uint8_t> received, PacketSamples& samples) {
    const int complete = static_cast<int>(
        std::min(received.size() / kSampleBytes, static_cast<size_t>(kPacketSamples)));
    for (int k = 0; k < complete; ++k) {
        const uint8_t* bytes = &received[kSampleBytes * k];
        samples[k] = {bytes[0], static_cast<int16_t>(bytes[1] | (bytes[2] << 8))};
    }
    return complete;
}

// The packet as the instrument sends it; its two unused bytes are zero.
inline StreamPacket EncodeStreamPacket(const PacketSamples& samples) {
    StreamPacket packet{};
    for (int k = 0; k < kPacketSamples; ++k) {
        const auto raw = static_cast<uint16_t>(samples[k].raw);
        packet[kSampleBytes * k] = samples[k].status;
        packet[kSampleBytes * k + 1] = static_cast<uint8_t>(raw & 0xFF);
        packet[kSampleBytes * k + 2] = static_cast<uint8_t>(raw >> 8);
    }
    return packet;
}

}  // namespace vx
