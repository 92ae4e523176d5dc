// In a folder of its own: the editor keeps it with the project's server.
method launch(int32 steps)
end
