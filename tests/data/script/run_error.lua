local settings = nil
return settings.volume
