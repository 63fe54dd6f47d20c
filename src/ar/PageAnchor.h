#pragma once

#include "platform/runtime/Component.h"

// Keeps a page target's object where the tracker sees the page: each frame while the target is
// tracked, the object takes the tracker's pose, relative to the main camera, so that the content
// under it stands on the printed page in the camera picture (both eyes of a stereo view use the
// same pose). The page's content is laid out in target space: the picture 1 unit wide, y up
// from the page.
class PageAnchor : public engine::Component
{
public:
    // The pose last applied; false before the first.
    bool HasPose() const { return m_hasPose; }

protected:
    void LateUpdate() override;

private:
    bool m_hasPose { false };
};
