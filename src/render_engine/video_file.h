// Video files in the render folder: whether a stored MP4 file is whole, and putting a new
// one in place so that its name never stands for a partly written file.
#pragma once

#include <QString>

namespace qirvano::render_engine {

// True when the file is an MP4 file whose top-level boxes fill it exactly and include the
// movie header and the media data: a copy or encode cut short fails this.
bool mp4_is_complete(const QString& path);

// Moves the finished file to the destination, replacing a file of that name. Within one
// drive this is a rename; across drives the copy is made beside the destination and then
// renamed. Throws ValueError when the file cannot be placed.
void place_video(const QString& source, const QString& destination);

}  // namespace qirvano::render_engine
