#pragma once
// Sets the padding and spacing of its layout groups from fractions of the screen: the left and
// right padding and the spacing of the width, the top and bottom padding of the height.

#include "engine/core/component.h"

class AutoLayoutGroup : public engine::Component {
public:
    float leftFrac() const { return _leftFrac; }
    float rightFrac() const { return _rightFrac; }
    float topFrac() const { return _topFrac; }
    float bottomFrac() const { return _bottomFrac; }
    float spacingFrac() const { return _spacingFrac; }
    void setLeftFrac(float v) { _leftFrac = v, UpdateSizes(); }
    void setRightFrac(float v) { _rightFrac = v, UpdateSizes(); }
    void setTopFrac(float v) { _topFrac = v, UpdateSizes(); }
    void setBottomFrac(float v) { _bottomFrac = v, UpdateSizes(); }
    void setSpacingFrac(float v) { _spacingFrac = v, UpdateSizes(); }

    float _leftFrac = 0, _rightFrac = 0, _topFrac = 0, _bottomFrac = 0, _spacingFrac = 0;
    int lastScreenHeight = -1, lastScreenWidth = -1;
    float lastLeftFrac = -1, lastRightFrac = -1, lastTopFrac = -1, lastBottomFrac = -1, lastSpacingFrac = -1;
    bool updatingSizes = false;

    void UpdateSizes();

    void Start() override { UpdateSizes(); }
};
