#pragma once

// The built-in templates' pictures, drawn under their titles unless a file provides one.

#include <platform/appkit/image.h>

#include <QString>

#include <memory>

namespace template_pictures {

std::shared_ptr<appkit::Image> named(const QString& title);

} // namespace template_pictures
