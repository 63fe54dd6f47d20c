#pragma once

#include "platform/runtime/Scene.h"

// "AR-Preview": the camera picture with the pages of one exercise recognised in it and outlined,
// steered like the AR lessons' virtual camera; for authors checking pages, and the AR road's
// stand-in until the lesson scenes are built.
void BuildARPreviewScene(engine::Scene& scene);
