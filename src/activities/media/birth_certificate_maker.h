#pragma once
// A newborn's birth certificate made off screen: the maker fills the certificate's texts with the
// amoeba's gender, name, date of birth and size at birth, places a display copy of the newborn
// (a tadpole, three times its size) on it, captures it in its third frame, saves the picture as a
// JPEG under "/certificates/" and adds it to the gallery dated at the amoeba's birth. It then
// raises onSaved with itself and removes its own scene object.

#include <memory>
#include <string>

#include "activities/media/offscreen_image_maker.h"
#include "engine/core/guid.h"
#include "engine/ui/event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class AmoebaMaker;

class BirthCertificateMaker : public OffscreenImageMaker {
public:
    static constexpr const char* TemplateName = "BirthCertificateMaker";
    using CertificateSavedEvent = engine::ui::Event<BirthCertificateMaker*>;

    // Template name of the display copy.
    std::string displayAmoebaPrefab;
    // Where the newborn is drawn (its x centre, a third of the way down).
    engine::Ref<engine::ui::RectTransform> amoebaPositionRectTransform;
    // Each holds a format: {0} the gender word, the name, the date of birth; the metrics {0} the
    // mass and {1} the length, with units.
    engine::Ref<engine::ui::Text> introText, nameText, dateOfBirthText, metricsText;
    engine::Ref<AmoebaMaker> amoeba;
    engine::Guid amoebaGUID;
    CertificateSavedEvent onSaved;
    std::string certificateTag = "birthcertificate";
    engine::Ref<AmoebaMaker> displayAmoeba;
    std::string initialMetricsString;

    // The full path of the written certificate.
    const std::string& Path() const { return path_; }

    void Start() override;

    // The certificate's template: a camera over the certificate's card and texts.
    static void RegisterTemplate();

protected:
    void OnImageCaptured(std::shared_ptr<engine::Texture2D> texture) override;

private:
    void FillTexts();
    void CreateDisplayAmoeba();
    engine::Guid AmoebaGuid() const;
    std::string path_;
};
