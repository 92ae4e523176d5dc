// In a folder of its own: the editor keeps it with the project's server. Open once a definition
// leads here, with a line to indent.
method launch(int32 steps)
      int32 left = steps
end
