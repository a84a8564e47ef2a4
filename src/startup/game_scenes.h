#pragma once
// The game's scene "Main" and every template it is built from: one template per manager (in the
// loader's list order), the loader itself, the screens, dialogs and loading visuals. The app calls
// Register() once, after the engine is made and before it loads the first scene, "OpeningSequence"
// (opening_scene.h), which loads "Main" in the background. Register() first names the project's
// physics layers, which the amoeba and item templates look up, and also connects the shell's links
// to the subsystems above it.

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class GameScenes {
public:
    static constexpr const char* SingletonManagerTemplate = "SingletonManager";

    // A manager template: named after the manager's class, built by `build`.
    struct ManagerEntry {
        std::string name;
        std::function<void(engine::GameObject&)> build;
    };
    // A screen template: its class's TemplateName and the class's own registration.
    struct ScreenEntry {
        std::string name;
        std::function<void()> registerTemplate;
    };

    static void Register();

    // The one list of manager templates, in creation and loading order (see below).
    static const std::vector<ManagerEntry>& Managers();
    // The one list of screen templates that the screen manager copies from.
    static const std::vector<ScreenEntry>& Screens();

    // The managers' template names in creation and loading order. The asset manager comes first, so its
    // sprites and fonts are warm before any screen is made; the account manager comes before the
    // start-up manager, whose creation step uses it; the screen manager comes before the
    // in-store display manager, which sets one of its switches at creation; the start-up manager
    // is last, since the prompts it pushes reach most of the others.
    static const std::vector<std::string>& ManagerTemplateNames();
    // The names of Screens().
    static const std::vector<std::string>& ScreenTemplateNames();

    static void BuildMainScene(engine::Scene& scene);

private:
    static void RegisterManagerTemplates();
    static void RegisterScreenTemplates();
    static void ConnectLinks();
};
