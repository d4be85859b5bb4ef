// DisplayWithoutEdit: marks a stored field that tools show to the designer but do not let anyone edit
// (debug copies of live values, volumes that code keeps up to date). A marker only: the field behaves
// exactly like its type.
//     DisplayWithoutEdit<float> musicVolume = 1.0f;
#pragma once

template <class T>
using DisplayWithoutEdit = T;
