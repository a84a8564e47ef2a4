#pragma once
// A component that writes every step it receives into a shared journal, so lifecycle tests
// can compare the sequence with a table.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace core_test {

// Copies share one list, so a recorder can outlive the test's own journal variable.
struct Journal {
    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
    void Add(const std::string& e) { events->push_back(e); }
    std::vector<std::string> Take() {
        auto out = std::move(*events);
        events->clear();
        return out;
    }
};

class Recorder : public engine::Component {
public:
    Recorder(const Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    bool recordFixed = false;
    std::function<void()> onUpdate;

private:
    void Note(const char* step) {
        if (!recordFixed && std::string(step) == "FixedUpdate") return;
        journal_.Add(label_ + "." + step);
    }
    Journal journal_;
    std::string label_;
};

}  // namespace core_test
