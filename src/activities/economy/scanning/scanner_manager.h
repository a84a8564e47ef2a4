#pragma once
// The code scanner that outlives the scanning screens: the camera that films and the QR decoder
// that reads its pictures. The screens show and hide it and start, stop and restart the decoder
// through it; each text the decoder reads goes to the handlers added with AddListener. On the
// desktop the camera is the engine's picture-file camera: each picture the player picks is the
// next frame.

#include <functional>
#include <string>

#include "base/shell/managers/singleton_behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class QrScanner;
}

class ScannerManager : public Singleton<ScannerManager> {
public:
    // The objects of the camera and of the decoder, shown and hidden with the scanner; a decoder
    // object that is not set means no decoder.
    engine::Ref<engine::GameObject> deviceCamera;
    engine::Ref<engine::GameObject> qrController;
    std::string codeRequiresGeoTag = "g";
    bool doDelayedStop = false;
    bool workStarted = false;

    void Awake() override;
    void Update() override;

    void Show();
    void Hide();
    void StartWork();
    void StopWork();
    void RestartWork();
    // The token that removes the handler; 0 without a decoder.
    int AddListener(std::function<void(const std::string&)> handler);
    void RemoveListener(int token);
    bool CodeRequiresGeo(const std::string& code) const;

    // The manager's template: the component with its camera and decoder objects.
    static void BuildTemplate(engine::GameObject& root);

    // The engine's decoder, or none without a decoder object.
    engine::QrScanner* decoder() const;
};
