#include "ui/ArrowCollect.hpp"

#include <cmath>
#include <string>

#include "engine/Node.hpp"
#include "engine/Time.hpp"

void Rotator::Update() {
    engine::Node* node = GetNode();
    if (!rotating || !node) return;
    float angle = node->rotation + _direction * Speed * static_cast<float>(GetTime().deltaTime);
    if (angle > MaxAngle) {
        angle = MaxAngle;
        _direction = -1;
    } else if (angle < -MaxAngle) {
        angle = -MaxAngle;
        _direction = 1;
    }
    node->rotation = angle;
}

int Arrow::MultiplierAt(float degrees) {
    const float off = std::fabs(degrees);
    if (off <= kMiddleHalfWidth) return 4;
    if (off <= kInnerHalfWidth) return 3;
    return 2;
}

int Arrow::Multiplier() const { return GetNode() ? MultiplierAt(GetNode()->rotation) : 3; }

void ArrowCollect::Update() {
    if (rotator && rotator->rotating && arrow) multiplier = arrow->Multiplier();
    ShowMultiplier();
}

void ArrowCollect::ShowMultiplier() {
    if (multiplierText && multiplierText->text) multiplierText->text->text = "X" + std::to_string(multiplier);
}

void ArrowCollect::StartRotate() {
    if (rotator) rotator->rotating = true;
    if (arrow) multiplier = arrow->Multiplier();
    ShowMultiplier();
}

// A tap pays what the label showed: the arrow may already have swung on in this frame, after
// the label was written, so its position is not read again.
void ArrowCollect::StopRotate() {
    if (rotator) rotator->rotating = false;
    ShowMultiplier();
}
