#pragma once
// Where the camera is in the aiming cycle.

enum class CameraState : int { ThirdView = 0, ToFirstView = 1, FirstView = 2, ToThirdView = 3 };
