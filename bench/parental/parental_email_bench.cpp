// The parental e-mail check on a hostile text of the longest allowed length (254 characters of
// dot-joined runs that fail only at their end, the shape that makes a backtracking pattern slow)
// against valid addresses of the same length and of ordinary length, in the same run.

#include <benchmark/benchmark.h>

#include <string>

#include "activities/parental/test_email.h"

namespace {

std::string Hostile() {
    std::string text;
    while (text.size() + 2 < 240) text += "a.";
    text += "a@aa.";
    while (text.size() < TestEmail::maxEmailLength) text += 'a';
    text.back() = '!';
    return text;
}

void BM_ValidAddress(benchmark::State& state) {
    const std::string address = "john.smith@example.com";
    for (auto _ : state) benchmark::DoNotOptimize(TestEmail::IsEmail(address));
}

void BM_ValidLongAddress(benchmark::State& state) {
    std::string address;
    while (address.size() + 2 < 240) address += "a.";
    address += "a@example.com";
    while (address.size() < TestEmail::maxEmailLength) address.insert(address.begin(), 'b');
    for (auto _ : state) benchmark::DoNotOptimize(TestEmail::IsEmail(address));
}

void BM_HostileText(benchmark::State& state) {
    const std::string text = Hostile();
    for (auto _ : state) benchmark::DoNotOptimize(TestEmail::IsEmail(text));
}

BENCHMARK(BM_ValidAddress);
BENCHMARK(BM_ValidLongAddress);
BENCHMARK(BM_HostileText);

}  // namespace
