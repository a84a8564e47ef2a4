#pragma once
// Buffers filled front to back and rewound for reuse, so a sequence rebuilt every frame (triangle
// indices, object lists) stops allocating once it has reached its working size. The next-unused
// index counts the items written so far.
//
// GeneralBuffer keeps its items in a growable list; GeneralBufferUnused keeps them in a plain
// array that it enlarges in large steps and whose free slots can hold a default value.

#include <algorithm>
#include <cmath>
#include <list>
#include <span>
#include <string>
#include <vector>

#include "engine/core/log.h"

template <class T>
class GeneralBuffer {
public:
    int lastSavedIndex = 0;
    T defaultValue{};
    bool usesBufferMultipleSize = false;
    int bufferMultipleSize = 3;
    bool usesDefaultValue = false;

    GeneralBuffer() = default;
    // The list grows by itself; the sizes are accepted for a common interface with
    // GeneralBufferUnused, and only the multiple is recorded.
    explicit GeneralBuffer(int /*initialSize*/) {}
    GeneralBuffer(int /*initialSize*/, int /*expandSize*/, int multipleSize)
        : usesBufferMultipleSize(multipleSize > 0), bufferMultipleSize(multipleSize) {}

    std::vector<T>& buffer() { return items_; }
    const std::vector<T>& buffer() const { return items_; }
    int nextUnusedIndex() const { return static_cast<int>(items_.size()); }
    int Count() const { return nextUnusedIndex(); }

    void GenerateFirstBuffer() { lastSavedIndex = 0; }
    void ExpandBufferIfRequired(int /*minLength*/) {}

    void AppendItems(const std::vector<T>& items) { items_.insert(items_.end(), items.begin(), items.end()); }
    void AppendItems(const std::list<T>& items) { items_.insert(items_.end(), items.begin(), items.end()); }
    void AddItem(const T& item) { items_.push_back(item); }

    void ResetToStart() { items_.clear(); }
    void SaveNextUnusedIndex() { lastSavedIndex = Count(); }
    void SkipIndices(int n) {
        if (n > 0) items_.insert(items_.end(), static_cast<size_t>(n), defaultValue);
    }
    void SetAllRemainingAndAdvance(const T& /*value*/) {}
    void SetAllRemainingWithoutAdvance(const T& /*value*/) {}
    void SetDefaultValue(const T& value) {
        usesDefaultValue = true;
        defaultValue = value;
    }
    // Pads with defaultValue up to size; never removes items.
    void SetExactBufferSize(int size) {
        if (size > Count()) items_.resize(static_cast<size_t>(size), defaultValue);
    }
    const std::vector<T>& BufferResizedToFit() const { return items_; }

private:
    std::vector<T> items_;
};

template <class T>
class GeneralBufferUnused {
public:
    int lastSavedIndex = 0;
    T defaultValue{};
    bool expandAsMultiple = false;
    int expandSize = 128;
    float expandFactor = 2.0f;
    int initialSize = 256;
    bool usesBufferMultipleSize = false;
    int bufferMultipleSize = 3;
    bool usesDefaultValue = false;

    // The plain constructor takes initialSize as it is, without rounding to the multiple.
    GeneralBufferUnused() : buffer_(static_cast<size_t>(initialSize)) {}
    explicit GeneralBufferUnused(int size) : initialSize(size) { GenerateFirstBuffer(); }
    GeneralBufferUnused(int size, int expand, int multipleSize)
        : expandSize(expand >= 1 ? expand : 128),
          initialSize(size),
          usesBufferMultipleSize(multipleSize > 0),
          bufferMultipleSize(multipleSize) {
        GenerateFirstBuffer();
    }

    const std::vector<T>& buffer() const { return buffer_; }
    int nextUnusedIndex() const { return nextUnusedIndex_; }
    int Count() const { return nextUnusedIndex_; }
    int Length() const { return static_cast<int>(buffer_.size()); }

    void GenerateFirstBuffer() {
        int size = std::max(initialSize, 1);
        if (usesBufferMultipleSize) size = NextMultipleAbove(size);
        initialSize = size;
        buffer_.assign(static_cast<size_t>(size), usesDefaultValue ? defaultValue : T{});
        lastSavedIndex = 0;
        nextUnusedIndex_ = 0;
    }

    // Grows only when minLength reaches the current length, so that afterwards it is strictly
    // longer than minLength.
    void ExpandBufferIfRequired(int minLength) {
        if (minLength < Length()) return;
        const int m = std::max(minLength, Length());
        int newLength = expandAsMultiple
                            ? static_cast<int>(std::nearbyint(static_cast<float>(m) * expandFactor))
                            : m + expandSize;
        // A factor of 1 or less would not make room.
        newLength = std::max(newLength, m + 1);
        if (usesBufferMultipleSize) newLength = NextMultipleAbove(newLength);
        std::vector<T> grown(static_cast<size_t>(newLength));
        const int used = std::min(nextUnusedIndex_, Length());
        std::copy_n(buffer_.begin(), used, grown.begin());
        if (usesDefaultValue) std::fill(grown.begin() + nextUnusedIndex_, grown.end(), defaultValue);
        buffer_ = std::move(grown);
    }

    void AppendItems(std::span<const T> items) {
        const int n = static_cast<int>(items.size());
        ExpandBufferIfRequired(nextUnusedIndex_ + n);
        std::copy(items.begin(), items.end(), buffer_.begin() + nextUnusedIndex_);
        nextUnusedIndex_ += n;
    }
    void AppendItems(const std::vector<T>& items) { AppendItems(std::span<const T>(items)); }
    void AppendItems(const std::list<T>& items) {
        ExpandBufferIfRequired(nextUnusedIndex_ + static_cast<int>(items.size()));
        for (const T& item : items) buffer_[static_cast<size_t>(nextUnusedIndex_++)] = item;
    }
    void AddItem(const T& item) {
        if (nextUnusedIndex_ >= Length()) ExpandBufferIfRequired(nextUnusedIndex_);
        buffer_[static_cast<size_t>(nextUnusedIndex_++)] = item;
    }

    void ResetToStart() { nextUnusedIndex_ = 0; }
    void SaveNextUnusedIndex() { lastSavedIndex = nextUnusedIndex_; }
    // Skipped slots keep what they held.
    void SkipIndices(int n) {
        if (n <= 0) return;
        nextUnusedIndex_ += n;
        ExpandBufferIfRequired(nextUnusedIndex_);
    }
    void SetAllRemainingAndAdvance(const T& value) {
        SetAllRemainingWithoutAdvance(value);
        nextUnusedIndex_ = Length();
    }
    void SetAllRemainingWithoutAdvance(const T& value) {
        std::fill(buffer_.begin() + nextUnusedIndex_, buffer_.end(), value);
    }
    void SetDefaultValue(const T& value) {
        usesDefaultValue = true;
        defaultValue = value;
        SetAllRemainingWithoutAdvance(value);
    }

    // A size below the count would drop items that are in use, so it is refused.
    void SetExactBufferSize(int size) {
        if (size == Length()) return;
        if (size < nextUnusedIndex_) {
            engine::Log::Warning("GeneralBufferUnused: refused to set the size to " + std::to_string(size) +
                                 " below the " + std::to_string(nextUnusedIndex_) + " items in use");
            return;
        }
        std::vector<T> exact(static_cast<size_t>(size), usesDefaultValue ? defaultValue : T{});
        std::copy_n(buffer_.begin(), nextUnusedIndex_, exact.begin());
        buffer_ = std::move(exact);
    }

    // A copy of exactly the items in use; the storage itself stays.
    std::vector<T> BufferResizedToFit() const {
        return std::vector<T>(buffer_.begin(), buffer_.begin() + nextUnusedIndex_);
    }

private:
    // The next multiple strictly above size (256 and 255 with a multiple of 3 both give 258).
    int NextMultipleAbove(int size) const {
        if (bufferMultipleSize <= 0) return size;
        return bufferMultipleSize * (size / bufferMultipleSize + 1);
    }

    std::vector<T> buffer_;
    int nextUnusedIndex_ = 0;
};
