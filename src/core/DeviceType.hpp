#pragma once

// The stored values are fixed. Only Phone and Tablet are chosen on this platform; iPad counts as
// a tablet wherever the type is tested.
enum class DeviceType : int { Phone = 0, Tablet = 1, iPhone = 2, iPad = 3 };

inline bool IsTabletLike(DeviceType type) { return type == DeviceType::Tablet || type == DeviceType::iPad; }
